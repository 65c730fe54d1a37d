// Each layout's object manager: it creates every placed object, choosing the kind from
// the instance name's prefix and the kind of the placed character, owns the objects
// until the layout goes, and keeps the name table through which instances are found.
//
// Instance names: a kind prefix, for MES_ an anchor, a label, then "_Ins" and four
// digits, e.g. "MES_LC_h_cha_mes_Ins0000", "TAP_Ins0010", "AREA_POS_TYPE_Ins0000".
// Prefixes that make special objects when the placed character is a sprite: "MES_"
// (text field), "SCISSOR_", "TAP_", "NULL_", "COMMON_", "AREA_"; any other name gives
// the character's ordinary kind.
//
// Two CRC-32 key schemes are in use and never mixed: file-seed keys (the file's name
// records, the name table, include and exclude lists) and fixed-seed keys from
// FlbFixedNameSeed (object name keys, instance keys, scissor-group members).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/flb_object.h"

struct FlbNameEntry {
    std::string name;
    uint32_t key;  // file-seed key
    std::vector<int32_t> objects;
};

class CFlbObjectManager {
public:
    CFlbObjectManager() = default;
    CFlbObjectManager(const CFlbObjectManager&) = delete;
    CFlbObjectManager& operator=(const CFlbObjectManager&) = delete;
    virtual ~CFlbObjectManager();

    // The object index of the new object, or -1 (no record with the id, or its
    // initialiser failed).
    int32_t CreateObject(uint32_t characterId, int depth, CFlbBaseParam* parent, CFlbPlayer* owningTimeline,
                         CFlb* layout, const char* instanceName);
    CFlbObject* GetObject(int32_t index) const;
    void AddName(int32_t objectIndex, const char* name, uint32_t key);
    // The position of the name-table entry whose key is the name's file-seed key, or -1.
    int32_t FindNameIndex(const char* name) const;
    int32_t FindKeyIndex(uint32_t key) const;
    // The first live object of the entry; null for a position out of range.
    CFlbObject* FindObject(int32_t entry) const;
    // The same, but null when that object is not visible.
    CFlbObject* FindVisibleObject(int32_t entry) const;

    // Sprites nest by placing one another: a file whose sprites place themselves, or
    // nest deeper than this, or make more objects than the cap, is not followed further.
    static constexpr int kMaxNesting = 32;
    static constexpr size_t kMaxObjects = 100000;

    CFlbData* data = nullptr;
    std::vector<CFlbObject*> objects;
    std::vector<FlbNameEntry> names;

private:
    int nesting_ = 0;
    bool warned_ = false;
};

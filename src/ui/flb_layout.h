// CFlb: one loaded layout: the parsed file, the root timeline, the objects and the drawer
// that receives their commands. Screens and picture effects make one per layout, step it
// once a frame and change its instances by name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/flb_data.h"
#include "ui/flb_draw_interface.h"
#include "ui/flb_object.h"
#include "ui/flb_object_manager.h"
#include "ui/flb_player.h"
#include "ui/flb_shape.h"

class CFlb : public CFlbBaseParam {
public:
    // Ticks a step adds and ticks a timeline frame takes: each step is one frame.
    static constexpr uint8_t TicksPerStep = 60;
    static constexpr uint8_t TicksPerFrame = 60;

    CFlb();
    ~CFlb() override;

    // Reads the file image, starts the root timeline, rewinds and steps once; 0 or -1.
    int Load(const uint8_t* image, size_t size, CFlbDrawer* drawer, int depth);
    // Plays data loaded elsewhere (the caller keeps it alive); 0 or -1.
    int AttachData(CFlbData* data, CFlbDrawer* drawer, int depth);
    int Rebuild(CFlbDrawer* drawer, const char* const* names, int depth);
    // Advances the timelines by the ticks due and updates every shown object; answers
    // the ticks consumed.
    int Step();

    CFlbShapeRecord* FindInstanceByKey(uint32_t key) const;
    CFlbShapeRecord* FindInstance(const char* name) const;
    bool GetInstancePos(const char* name, int* x, int* y) const;
    bool SetInstancePos(const char* name, float x, float y);
    bool SetInstanceScale(const char* name, float sx, float sy);
    bool SetInstanceNoLoop(const char* name);
    bool SetInstanceLoop(const char* name);
    bool GotoAndStop(int frame);
    bool GotoAndPlay(int frame);

    // MES_ text fields.
    bool SetInstanceLabel(const char* name, const char* label);
    bool SetInstanceText(const char* name, const char* text);
    bool SetInstanceLabelValue(const char* name, int value);
    bool PushInstanceTextArg(const char* name, const char* text);
    bool PushInstanceMessageArg(const char* name, int id);
    bool ClearInstanceTextArgs(const char* name);
    bool SetInstanceAlign(const char* name, int code);
    bool SetInstanceTextColour(const char* name, uint32_t colour);
    bool ClearInstanceAlphaFlag(const char* name);
    bool SetInstanceTextFollowsColour(const char* name, int value);

    CFlbData* GetData() const { return dataInUse; }
    CFlbDrawer* GetDrawer() const { return drawer; }
    CFlbObjectManager& GetObjectManager() { return objectManager; }
    CFlbPlayer& GetRootTimeline() { return rootTimeline; }
    bool IsStepped() const { return stepped != 0; }

    CFlbData data;
    CFlbData* dataInUse = nullptr;
    int32_t tickAccumulator = 0;
    uint8_t stepped = 0;
    CFlbPlayer rootTimeline;
    CFlbDrawer* drawer = nullptr;  // not owned
    // Destroyed first: its objects release their primitives through the drawer.
    CFlbObjectManager objectManager;

private:
    enum class TextFind { kFound, kNoName, kNotMes, kNoShape, kNoRecord };
    TextFind FindTextRecord(const char* name, CFlbShapeRecord** record) const;
    template <class Op>
    bool WithTextRecord(const char* name, bool notMesAnswer, Op op);
};

// The rename screen's frame (large face, help text, name field and three buttons; the
// rename menu writes the name and runs the text entry), and two screens that only load
// their layouts: the party edit screen and the debug editor background.
#pragma once

#include <cstdint>

#include "ui/tap_screen.h"

class cBaseTexture;

class cUiFlbInput : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 174;
    static constexpr int kEffectScreenId = 187;
    // Tap indexes: 1 default name, 2 OK, 3 the name field.
    static constexpr int kTaps = 4;

    // The second press effect is never shown.
    void OnTapDecide(int) override {}

    void Init(int ownHandle);
    void SetFace(cBaseTexture* picture);
    // The tap id of index 1-3, -1 for any other index.
    int GetTapId(int index) const;
    void RemoveTaps();

    int32_t ownHandle = -1;
    int32_t background = -1;
    int32_t defaultEffect = -1;
    int32_t okEffect = -1;
    int32_t taps[kTaps] = {-1, -1, -1, -1};  // index 0 unused
};

class cUiFlbPartyEdit : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 103;
};

class cUiFlbDebugEditorBg : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 268;

    // A plain screen's load and update: the layout takes no taps.
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override {
        return cUiFlbBase::LoadLayout(file, size, path);
    }
    void Update() override { cUiFlbBase::Update(); }
};

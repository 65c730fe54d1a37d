// The label a text instance of a screen shows, as a test compares it with the message
// label it expects: without "MES_" and the anchor code ("CC_", "LT_", ...) where the
// instance's label keeps them.
#pragma once

#include <cctype>
#include <cstdint>
#include <string>

#include "ui/flb_shape.h"
#include "ui/mes_mgr.h"
#include "ui/mes_text.h"
#include "ui/ui_flb_base.h"

namespace shownlabel {

// "" for a missing screen or instance, or an instance without a label.
inline std::string ShownLabel(const cUiFlbBase* screen, const char* name) {
    const CFlbShapeRecord* record = screen != nullptr ? screen->FindInstance(name) : nullptr;
    if (record == nullptr) return "";
    std::string label = record->label;
    if (label.rfind("MES_", 0) == 0) label = label.substr(4);
    if (label.size() > 3 && label[2] == '_' && std::isupper(static_cast<unsigned char>(label[0])) != 0)
        label = label.substr(3);
    return label;
}

// The colour a text instance of a screen is drawn in (0 without a message).
inline uint32_t ShownColour(const cUiFlbBase* screen, const char* name) {
    const CFlbShapeRecord* record = screen != nullptr ? screen->FindInstance(name) : nullptr;
    cSpMessage* message = record != nullptr ? UiMesPeekMessage(record->message) : nullptr;
    return message != nullptr ? static_cast<uint32_t>(message->Template().Colour()) : 0;
}

}  // namespace shownlabel

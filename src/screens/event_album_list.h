// The event album's list of entries, as the album screen sets it up.
#pragma once

#include "ui/common_list.h"

class cUiFlbCommonEventAlbum : public cUiFlbCommonListBase {
public:
    void SetUpList(cUiFlbBase* parent, int listHandle, const UiCommonListSetup& setup);
};

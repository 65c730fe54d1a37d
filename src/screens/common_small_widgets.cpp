/*
 * Creates the widget screens, one factory to a class, each answering a new object through the base
 * pointer. No layout is loaded and no pointer is kept here, so the receiver owns the object.
 */
#include "screens/common_small_widgets.h"

#include "screens/screen_factories.h"

// The three list cells differ only in their class and the effect anchor it names.
cUiFlbBase* UiNewCommonMonsterListSmall() { return new cUiFlbCommonMonsterListSmall(); }
cUiFlbBase* UiNewCommonMonsterListMiddle() { return new cUiFlbCommonMonsterListMiddle(); }
cUiFlbBase* UiNewCommonMonsterListLarge() { return new cUiFlbCommonMonsterListLarge(); }
cUiFlbBase* UiNewCommonMonsterContents() { return new cUiFlbCommonMonsterContents(); }
cUiFlbBase* UiNewCommonMonsterPicture() { return new cUiFlbCommonMonsterPicture(); }
cUiFlbBase* UiNewCommonPartyEditChara() { return new cUiFlbCommonPartyEditChara(); }
cUiFlbBase* UiNewCommonPartyOrder() { return new cUiFlbCommonPartyOrder(); }
cUiFlbBase* UiNewCommonPartySet() { return new cUiFlbCommonPartySet(); }
cUiFlbBase* UiNewCommonPhantomBeast() { return new cUiFlbCommonPhantomBeast(); }
cUiFlbBase* UiNewCommonPhantomBeastChange() { return new cUiFlbCommonPhantomBeastChange(); }
cUiFlbBase* UiNewCommonTutorialPartyEdit() { return new cUiFlbCommonTutorialPartyEdit(); }

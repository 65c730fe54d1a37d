// The style flag of a field-menu request, which the menu dispatcher reads.
#include "menus/menu_entry.h"

extern "C" {
int MenuOpenedByTouch = 0;
}

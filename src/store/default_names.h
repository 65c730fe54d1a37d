// Where the parameter record's default character names come from
// (MobileNameView::SetDefaultName, store/param_record.h): a message text source that the
// message manager offers while it exists (ui/mes_mgr.h). Without one the names stay empty.
#pragma once

// Writes the plain text of message `index` into the buffer (at most `size` bytes), or
// leaves the buffer as it is.
using ParamMessageTextSource = void (*)(int index, char* buffer, int size);

// Null removes the source.
void ParamSetMessageTextSource(ParamMessageTextSource source);

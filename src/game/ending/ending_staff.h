// The staff-roll credit screens of the ending: a text copy and its shadow, opened when
// the ending starts with a credit argument and closed when it ends.
#pragma once

class cEndingStaff {
public:
    virtual ~cEndingStaff() = default;
    // Opens both copies for the credit sequence the ending's event argument names.
    static void Open();
    // Closes them; nothing when they are not open.
    static void Close();
};

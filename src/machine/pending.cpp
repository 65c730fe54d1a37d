// Machine services that are not built yet; see common/pending_call.h.
// (None at present.)

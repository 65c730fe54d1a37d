// Sound library entry points that are not built yet; see common/pending_call.h.
// (None at present: the library, the bridge and the command processor are built.)

// Battle command interface entry points that are not built yet; see common/pending_call.h.
// Every entry point of the interface is built at present.

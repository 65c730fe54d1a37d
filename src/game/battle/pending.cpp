// Battle routines that are not built yet; see common/pending_call.h. Every routine of the
// battle's rules is built now; a neighbour that is still missing is answered in its own
// folder's pending file.

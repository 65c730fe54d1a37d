// The Tremor decoding interface, bound to the private decoder copy whose allocations go
// through the sound library's hooks (ogg_alloc.h). Include this instead of
// <tremor/ivorbisfile.h>: the names below are renamed in that copy.
#pragma once

#define ov_clear qx7_ov_clear
#define ov_open_callbacks qx7_ov_open_callbacks
#define ov_info qx7_ov_info
#define ov_read qx7_ov_read
#define ov_pcm_seek qx7_ov_pcm_seek
#define ov_pcm_tell qx7_ov_pcm_tell
#define ov_pcm_total qx7_ov_pcm_total
#define ov_seekable qx7_ov_seekable

#include <tremor/ivorbisfile.h>

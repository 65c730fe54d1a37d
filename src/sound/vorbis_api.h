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

// The streaming Vorbis transfer also drives the framing and synthesis layers directly
// (its own page, packet and resynchronisation steps), and the data check reads the
// stream headers through the framing layer.
#define ogg_sync_init qx7_ogg_sync_init
#define ogg_sync_clear qx7_ogg_sync_clear
#define ogg_stream_init qx7_ogg_stream_init
#define ogg_stream_clear qx7_ogg_stream_clear
#define ogg_sync_reset qx7_ogg_sync_reset
#define ogg_sync_pageseek qx7_ogg_sync_pageseek
#define ogg_sync_buffer qx7_ogg_sync_buffer
#define ogg_sync_wrote qx7_ogg_sync_wrote
#define ogg_page_serialno qx7_ogg_page_serialno
#define ogg_page_granulepos qx7_ogg_page_granulepos
#define ogg_page_bos qx7_ogg_page_bos
#define ogg_page_continued qx7_ogg_page_continued
#define ogg_stream_reset_serialno qx7_ogg_stream_reset_serialno
#define ogg_stream_pagein qx7_ogg_stream_pagein
#define ogg_stream_packetout qx7_ogg_stream_packetout
#define ogg_stream_packetpeek qx7_ogg_stream_packetpeek
#define vorbis_synthesis qx7_vorbis_synthesis
#define vorbis_synthesis_restart qx7_vorbis_synthesis_restart
#define vorbis_synthesis_trackonly qx7_vorbis_synthesis_trackonly
#define vorbis_synthesis_blockin qx7_vorbis_synthesis_blockin
#define vorbis_synthesis_pcmout qx7_vorbis_synthesis_pcmout
#define vorbis_synthesis_read qx7_vorbis_synthesis_read
#define vorbis_packet_blocksize qx7_vorbis_packet_blocksize
#define vorbis_info_blocksize qx7_vorbis_info_blocksize
#define vorbis_dsp_clear qx7_vorbis_dsp_clear
#define vorbis_block_clear qx7_vorbis_block_clear
#define vorbis_info_clear qx7_vorbis_info_clear
#define vorbis_comment_clear qx7_vorbis_comment_clear

#include <tremor/ivorbisfile.h>

/*
 * Writes mono 16-bit samples to disk, either as a WAV file with a hand-built 44-byte header or as
 * an Ogg Vorbis stream through libvorbis. Both writers open the file with openOut and send their
 * bytes through put, so a failed open or a short write becomes an exception. The file handle
 * closes itself when the writer returns or throws.
 */
#include "tools/soundgen/AudioWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "tools/soundgen/Synth.h"

namespace soundgen {
namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File openOut(const std::string& path) {
  File f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) throw std::runtime_error("cannot write " + path);
  return f;
}

void put(FILE* f, const void* p, size_t n) {
  if (std::fwrite(p, 1, n, f) != n) throw std::runtime_error("write failed");
}
// Splits the value into bytes, lowest first, so the file does not depend on the host's byte order:
// 22050 is 0x5622 and goes out as 22 56 00 00.
void put32(FILE* f, uint32_t v) {
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  put(f, b, 4);
}
void put16(FILE* f, uint16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  put(f, b, 2);
}

}  // namespace

void writeWav(const std::string& path, const std::vector<int16_t>& pcm) {
  File f = openOut(path);
  const uint32_t data = static_cast<uint32_t>(pcm.size() * 2);
  put(f.get(), "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 100 samples make 200 data bytes, a size of 236
  // and a file of 244.
  put32(f.get(), 36 + data);
  put(f.get(), "WAVEfmt ", 8);
  put32(f.get(), 16);
  put16(f.get(), 1);  // PCM
  put16(f.get(), 1);  // mono
  put32(f.get(), kRate);
  // Bytes per second: one channel at two bytes a sample. The next two fields, bytes per frame and
  // bits per sample, must agree with it.
  put32(f.get(), kRate * 2);
  put16(f.get(), 2);
  put16(f.get(), 16);
  put(f.get(), "data", 4);
  put32(f.get(), data);
  for (int16_t s : pcm) put16(f.get(), static_cast<uint16_t>(s));
}

void writeOgg(const std::string& path, const std::vector<int16_t>& pcm) {
  File f = openOut(path);
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.6f) != 0)
    throw std::runtime_error("vorbis encoder set-up failed");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", "Winner");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x51424B31);
  ogg_packet header, comments, codebooks;
  // A decoder needs these three header packets before audio, in this order.
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page og;
  // Flushing forces out even a partly filled page, so that the first audio packet starts on a
  // fresh page as the Vorbis mapping requires.
  while (ogg_stream_flush(&os, &og) != 0) {
    put(f.get(), og.header, og.header_len);
    put(f.get(), og.body, og.body_len);
  }
  const size_t chunk = 1024;
  size_t pos = 0;
  bool eos = false, ended = false;
  while (!eos) {
    const size_t n = std::min(chunk, pcm.size() - pos);
    if (n == 0) {
      // The end is announced once; if draining the encoder after that gave no final page, this
      // stops the loop from running forever.
      if (ended) break;
      vorbis_analysis_wrote(&vd, 0);  // end of stream
      ended = true;
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) buf[0][i] = pcm[pos + i] / 32768.0f;
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    // One submitted chunk may complete no block or several, so the encoder is drained before more
    // samples go in.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        // pageout holds packets back until a page is full or the stream ends; the page flagged as
        // last also ends the outer loop.
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          put(f.get(), og.header, og.header_len);
          put(f.get(), og.body, og.body_len);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // Teardown runs from the dependents to what they rest on: the block and the encoder state refer
  // to vi, which is cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
}

}  // namespace soundgen

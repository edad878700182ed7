/*
 * Decodes a JPEG held in memory into opaque 0xAARRGGBB pixels with libjpeg. loadJpeg sets up the
 * error handler and a scan limit, then decode attaches a memory source and reads one row at a time
 * into the caller's image. Library errors jump back to decode's setjmp, and the count of finished
 * rows tells loadJpeg whether a partial picture can be kept. The library object is destroyed in
 * loadJpeg on success and failure alike.
 */
#include "platform/JpegReader.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace plat {
namespace {

constexpr size_t kChunk = 4096;
// A progressive file may hold any number of scans; real images have a dozen.
constexpr int kMaxScans = 256;

// The library knows only pub; it must stay the first member so that errorExit can cast its address
// back to the whole struct.
struct ErrorManager {
  jpeg_error_mgr pub;
  jmp_buf recovery;
};

// The library requires that error_exit does not return, so it jumps to the setjmp in decode.
void errorExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->recovery, 1); }
void quietOutput(j_common_ptr) {}

// Here too pub comes first for the casts. pos counts the bytes already handed to the library, not
// those it has consumed.
struct MemorySource {
  jpeg_source_mgr pub;
  const uint8_t* data;
  size_t pos;
  size_t length;
  bool startOfFile;
};

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void initSource(j_decompress_ptr cinfo) { reinterpret_cast<MemorySource*>(cinfo->src)->startOfFile = true; }

// Hands out the next chunk of up to 4096 bytes, pointing straight into the caller's data, which
// must outlive the decoding.
boolean fillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
  const size_t remaining = src->length - src->pos;
  if (remaining < 1) {
    // Empty input is an error. Data that ends early only warns and supplies an end marker, so the
    // decoder can finish with what it has.
    if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->pub.next_input_byte = kEndOfImage;
    src->pub.bytes_in_buffer = 2;
  } else {
    const size_t n = remaining < kChunk ? remaining : kChunk;
    src->pub.next_input_byte = src->data + src->pos;
    src->pub.bytes_in_buffer = n;
    src->pos += n;
  }
  src->startOfFile = false;
  return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long n) {
  auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
  if (n <= 0) return;
  // A skip may reach past the current chunk: skipping 5000 bytes with 4096 buffered leaves 904 to
  // skip in the next one. Past the end, the two marker bytes keep the loop going.
  while (static_cast<size_t>(n) > src->pub.bytes_in_buffer) {
    n -= static_cast<long>(src->pub.bytes_in_buffer);
    fillInputBuffer(cinfo);
  }
  src->pub.next_input_byte += n;
  src->pub.bytes_in_buffer -= static_cast<size_t>(n);
}

void termSource(j_decompress_ptr) {}

void installMemorySource(j_decompress_ptr cinfo, const uint8_t* data, size_t length) {
  if (cinfo->src == nullptr) {
    cinfo->src = static_cast<jpeg_source_mgr*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemorySource)));
  }
  auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
  src->pub.init_source = initSource;
  src->pub.fill_input_buffer = fillInputBuffer;
  src->pub.skip_input_data = skipInputData;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = termSource;
  src->pub.next_input_byte = nullptr;
  src->pub.bytes_in_buffer = 0;
  src->data = data;
  src->pos = 0;
  src->length = length;
  src->startOfFile = true;
}

// Called by the library as its progress monitor; scan 257 raises an error, which bounds the work a
// file can demand.
void limitScans(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) ERREXIT(cinfo, JERR_NOTIMPL);
}

// The library leaves this frame by longjmp on errors, so it holds nothing with a
// destructor; the pixels belong to the caller. `rowsDone` survives the jump.
bool decode(jpeg_decompress_struct* cinfo, ErrorManager* err, jpeg_progress_mgr* progress,
            std::span<const uint8_t> data, DecodedImage* out, volatile int* rowsDone) {
  if (setjmp(err->recovery)) return false;
  jpeg_create_decompress(cinfo);
  // Creating the decompressor clears the struct except for a few fields such as err, so the
  // progress monitor and the source are attached only afterwards.
  cinfo->progress = progress;
  installMemorySource(cinfo, data.data(), data.size());
  jpeg_read_header(cinfo, TRUE);
  if (cinfo->num_components != 1 && cinfo->num_components != 3) return false;
  // The size is checked before decompression starts, so a header with unacceptable dimensions is
  // refused before the large buffers are allocated.
  if (!imageSizeAcceptable(cinfo->image_width, cinfo->image_height)) return false;
  cinfo->out_color_space = JCS_RGB;
  jpeg_start_decompress(cinfo);
  if (cinfo->output_components != 3) return false;
  const int width = static_cast<int>(cinfo->output_width);
  const int height = static_cast<int>(cinfo->output_height);
  if (!imageSizeAcceptable(width, height)) return false;

  // The row buffer comes from the library's image pool, so it is freed with the decompressor even
  // after a jump.
  JSAMPARRAY row = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                               cinfo->output_width * 3, 1);
  // Filled with opaque black, which is what remains in rows that are never decoded.
  out->pixels.assign(static_cast<size_t>(width) * height, 0xFF000000u);
  out->width = width;
  out->height = height;
  while (cinfo->output_scanline < cinfo->output_height) {
    const int y = static_cast<int>(cinfo->output_scanline);
    if (jpeg_read_scanlines(cinfo, row, 1) != 1) break;
    uint32_t* dst = out->pixels.data() + static_cast<size_t>(y) * width;
    const JSAMPLE* s = row[0];
    for (int x = 0; x < width; ++x, s += 3) {
      dst[x] = 0xFF000000u | (uint32_t{s[0]} << 16) | (uint32_t{s[1]} << 8) | s[2];
    }
    *rowsDone = y + 1;
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

}  // namespace

bool loadJpeg(std::span<const uint8_t> data, DecodedImage& out) {
  out = DecodedImage{};
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  // The error manager must be in place before decode creates the decompressor, since creation
  // itself can report errors.
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = errorExit;
  err.pub.output_message = quietOutput;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = limitScans;
  volatile int rowsDone = 0;
  const bool ok = decode(&cinfo, &err, &progress, data, &out, &rowsDone);
  jpeg_destroy_decompress(&cinfo);
  // A failure after at least one finished row still counts as success: if row 40 of 100 fails, the
  // first 40 are kept and the rest stay black.
  if (!ok && rowsDone == 0) {
    out = DecodedImage{};
    return false;
  }
  return true;
}

}  // namespace plat

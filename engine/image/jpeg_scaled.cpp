/*
 * Decodes a JPEG in two stages: libjpeg reduces it by a power of two while decoding, then a box
 * filter averages it down to the exact size and adds the alpha channel. A fatal libjpeg error
 * jumps back into the decoding function, which frees what it holds and returns null.
 */
#include "engine/image/jpeg_scaled.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace engine {

namespace {
// `base` has to stay the first member: libjpeg only knows a pointer to it, and the handler casts
// that pointer back to the whole struct.
struct ErrorTrap {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, so this jumps to the setjmp in
// decode_jpeg_scaled.
void on_fatal_error(j_common_ptr info) {
  auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
  std::longjmp(trap->jump, 1);
}
void on_message(j_common_ptr) {}

// Box filter from an RGB image down to an RGBA one of the given size.
std::vector<std::uint8_t> shrink_rgb(const std::vector<std::uint8_t>& rgb, int w, int h, int nw, int nh) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(nw) * nh * 4);
  for (int y = 0; y < nh; ++y) {
    // At least one source row per target row. From 5 rows to 2, row 0 averages rows 0 and 1, row 1
    // averages rows 2 to 4.
    int y0 = y * h / nh, y1 = std::max(y0 + 1, (y + 1) * h / nh);
    for (int x = 0; x < nw; ++x) {
      int x0 = x * w / nw, x1 = std::max(x0 + 1, (x + 1) * w / nw);
      unsigned sum[3] = {0, 0, 0};
      for (int yy = y0; yy < y1; ++yy) {
        const std::uint8_t* row = rgb.data() + static_cast<std::size_t>(yy) * w * 3;
        for (int xx = x0; xx < x1; ++xx)
          for (int k = 0; k < 3; ++k) sum[k] += row[xx * 3 + k];
      }
      unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      std::uint8_t* px = out.data() + (static_cast<std::size_t>(y) * nw + x) * 4;
      for (int k = 0; k < 3; ++k) px[k] = static_cast<std::uint8_t>(sum[k] / n);
      px[3] = 255;
    }
  }
  return out;
}
}  // namespace

bool looks_like_jpeg(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::shared_ptr<Texture> decode_jpeg_scaled(const std::vector<std::uint8_t>& bytes, int max_side) {
  if (!looks_like_jpeg(bytes)) return nullptr;
  jpeg_decompress_struct info{};
  ErrorTrap trap{};
  info.err = jpeg_std_error(&trap.base);
  trap.base.error_exit = on_fatal_error;
  trap.base.output_message = on_message;
  // Everything that must survive a longjmp lives outside this frame's registers.
  auto* rgb = new std::vector<std::uint8_t>();
  int out_w = 0, out_h = 0;
  // Armed before the first libjpeg call that can fail; `info` starts zeroed, so it can be
  // destroyed even if its creation failed.
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&info);
    delete rgb;
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  info.scale_num = 1;
  info.scale_denom = 1;
  if (max_side > 0) {
    unsigned longer = std::max(info.image_width, info.image_height);
    // The largest reduction that still leaves at least max_side pixels, so the
    // final box filter only ever shrinks.
    for (unsigned denom : {8u, 4u, 2u}) {
      // For a 4000 x 3000 photo and max_side 256, 4000 / 8 = 500 is enough, so 8 is taken; for
      // max_side 600 it is not, and 4000 / 4 = 1000 is.
      if (longer / denom >= static_cast<unsigned>(max_side)) {
        info.scale_denom = denom;
        break;
      }
    }
  }
  if (info.scale_denom > 1) {
    // A thumbnail gains nothing from the slow, exact paths.
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.do_block_smoothing = FALSE;
  }
  jpeg_start_decompress(&info);
  out_w = static_cast<int>(info.output_width);
  out_h = static_cast<int>(info.output_height);
  rgb->resize(static_cast<std::size_t>(out_w) * out_h * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgb->data() + static_cast<std::size_t>(info.output_scanline) * out_w * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);

  int nw = out_w, nh = out_h;
  if (max_side > 0 && std::max(out_w, out_h) > max_side) {
    // 500 x 375 with max_side 256 becomes 256 x 192; the lower bound of 1 keeps very thin pictures
    // from vanishing.
    nw = std::max(1, out_w >= out_h ? max_side : out_w * max_side / out_h);
    nh = std::max(1, out_h > out_w ? max_side : out_h * max_side / out_w);
  }
  // Runs even when the size stays the same, because this step also adds the alpha bytes.
  std::vector<std::uint8_t> rgba = shrink_rgb(*rgb, out_w, out_h, nw, nh);
  delete rgb;
  return std::make_shared<Texture>(nw, nh, std::move(rgba));
}

}  // namespace engine

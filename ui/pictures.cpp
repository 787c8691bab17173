// Decoding the built-in title picture, a JPEG.
#include "ui/pictures.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace delvaro {

namespace {

uint32_t Xrgb(uint8_t r, uint8_t g, uint8_t b) {
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

// ---- libjpeg with an error handler that returns instead of exiting ----------------------
//
// libjpeg reports an error by calling error_exit, which must not return; ours jumps back
// to the setjmp in DecodeJpegPlain. Nothing between the two may own a destructor, so that
// function has only plain locals and calls only the C library.

struct JpegTrap {
    jpeg_error_mgr mgr;  // first, so the library's pointer to it is a pointer to the trap
    std::jmp_buf jump;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    JpegTrap* trap = reinterpret_cast<JpegTrap*>(cinfo->err);
    std::longjmp(trap->jump, 1);
}

// A warning (level -1: premature end of data, corrupt data) means a damaged picture; the
// trace messages (level 0 and up) are ignored, and nothing is ever printed.
void JpegEmitMessage(j_common_ptr cinfo, int msg_level) {
    if (msg_level < 0) JpegErrorExit(cinfo);
}

void JpegOutputMessage(j_common_ptr) {}

bool DecodeJpegPlain(const uint8_t* data, unsigned long size, uint32_t* pixels) {
    jpeg_decompress_struct cinfo = {};
    JpegTrap trap = {};
    JSAMPLE row[TitleWidth * 3];

    cinfo.err = jpeg_std_error(&trap.mgr);
    trap.mgr.error_exit = JpegErrorExit;
    trap.mgr.emit_message = JpegEmitMessage;
    trap.mgr.output_message = JpegOutputMessage;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, size);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || cinfo.image_width != TitleWidth ||
        cinfo.image_height != TitleHeight || cinfo.num_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != TitleWidth || cinfo.output_height != TitleHeight ||
        cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row};
        const JDIMENSION y = cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) {
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        uint32_t* out = pixels + static_cast<size_t>(y) * TitleWidth;
        for (int x = 0; x < TitleWidth; ++x)
            out[x] = Xrgb(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool DecodeTitleJpeg(const uint8_t* data, size_t size, uint32_t* pixels) {
    static_assert(sizeof(unsigned long) >= sizeof(size_t), "jpeg_mem_src takes the whole size");
    if (!data || size == 0) return false;
    return DecodeJpegPlain(data, size, pixels);
}

}  // namespace delvaro

/*
 * Encodes an image in memory with libjpeg, row by row, and returns the bytes; nothing is written
 * to disk.
 */
#include "assets/picture_maker/JpegFile.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

QByteArray encodeJpeg(const QImage& picture, int quality) {
    // Gives three bytes per pixel in red, green, blue order, matching input_components and JCS_RGB
    // below.
    const QImage rows = picture.convertToFormat(QImage::Format_RGB888);

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);

    info.image_width = static_cast<JDIMENSION>(rows.width());
    info.image_height = static_cast<JDIMENSION>(rows.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    for (int i = 0; i < info.num_components; ++i) {
        // Must follow jpeg_set_defaults, which sets the subsampling that this loop undoes.
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    info.optimize_coding = TRUE;

    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);

    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    // jpeg_mem_dest allocated the buffer with malloc and leaves it to the caller, so it is freed
    // after QByteArray has copied it.
    std::free(buffer);
    return bytes;
}

// Drawing onto a device target: the host's DC (a DIB section here) gets the
// same glyph pixels as a frame buffer, without the frame buffer's row clip.
#include "support/dib.h"
#include "support/walk_fixture.h"

using namespace walk_test;

namespace {

// A DIB section DC in a color no glyph uses, as a device target.
struct DibDevice : DibDC {
    ZNV_DeviceTarget target;

    DibDevice(int w, int h, int orientation, double angle = 0.0) : DibDC(w, h, 0x00C0FFEEu)
    {
        memset(&target, 0, sizeof target);
        target.hdc = dc;
        target.angle = angle;
        target.orientation = orientation;
    }
    bool Ink(int x, int y) const { return At(x, y) != 0x00C0FFEEu; }
};

// The same text on a frame buffer and on a device of the same size: the
// same pixels, except that the device also takes the last row.
TEST(DeviceTarget, SamePixelsAsFrameBufferWithoutRowClip)
{
    for (int orientation : {0, 1, 2, 3}) {
        SCOPED_TRACE(orientation);
        const int W = 160, H = 80;
        DibDevice device(W, H, orientation);
        ASSERT_NE(device.bits, nullptr);
        Canvas canvas(W - 1, H, orientation);

        ZNV_FontDesc font;
        memset(&font, 0, sizeof font);
        font.height = 30;
        font.weight = 400;
        strcpy(font.faceName, "DejaVu Sans");
        ZNV_TextRequest request;
        memset(&request, 0, sizeof request);
        request.text = "HgH";
        request.length = 3;
        request.textColor = 0x00203040;
        request.bkColor = 0x00FFFFFF;
        request.bkMode = OPAQUE;

        // Start the text so that it crosses the last row (H - 1).
        const int x = (orientation & 1) ? 140 : 20;
        const int y = orientation < 2 ? H - 5 : H - 10;

        ZNV_Context *onDevice = ZNV_Initialize();
        ASSERT_NE(onDevice, nullptr);
        ASSERT_EQ(ZNV_SetDevice(onDevice, &device.target, 0, nullptr, 0), 0);
        ASSERT_EQ(ZNV_DrwText(&request, x, y, onDevice, &font), 0);

        ZNV_Context *onFrame = ZNV_Initialize();
        ASSERT_NE(onFrame, nullptr);
        ASSERT_EQ(ZNV_SetDevice(onFrame, nullptr, 0, &canvas.target, 0), 0);
        ASSERT_EQ(ZNV_DrwText(&request, x, y, onFrame, &font), 0);

        int deviceInk = 0, lastRowInk = 0;
        for (int row = 0; row < H; ++row)
            for (int column = 0; column < W; ++column) {
                bool a = device.Ink(column, row);
                bool b = canvas.At(column, row) != BACKGROUND;
                deviceInk += a;
                if (row == H - 1) {
                    lastRowInk += a;
                    EXPECT_FALSE(b) << "frame buffer row " << row;
                } else {
                    EXPECT_EQ(a, b) << "column " << column << " row " << row;
                }
            }
        EXPECT_GT(deviceInk, 100);
        // The tail of g (0, 1) or the tops of the letters (2, 3) cross it.
        EXPECT_GT(lastRowInk, 0);
        // SetPixel stores the COLORREF as a DIB color: blue in the low byte.
        for (int i = 0; i < W * H; ++i)
            if (device.bits[i] != 0x00C0FFEEu) {
                EXPECT_EQ(device.bits[i], 0x00403020u);
                break;
            }
        ZNV_Release(onDevice);
        ZNV_Release(onFrame);
    }
}

}  // namespace

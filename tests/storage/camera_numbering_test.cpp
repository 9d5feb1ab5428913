// Cameras are numbered by the USB port they hang on, whatever order the kernel found them in.
#include "storage/camera_numbering.h"

#include <gtest/gtest.h>

namespace vidmora {
namespace {

TEST(CameraNumbering, PortsCompareHopByHopAsNumbers) {
  struct Case {
    const char* a;
    const char* b;
  };
  // Each `a` comes before its `b`.
  const Case cases[] = {
      {"usb-0000:00:14.0-1.2", "usb-0000:00:14.0-1.10"},  // not as text: "1.10" < "1.2"
      {"usb-0000:00:14.0-2", "usb-0000:00:14.0-10"},
      {"usb-0000:00:14.0-1", "usb-0000:00:14.0-1.1"},     // a hub's own port before those behind it
      {"usb-0000:00:14.0-1.4", "usb-0000:00:14.0-2"},
      {"usb-0000:00:14.0-9", "usb-0000:00:1a.0-1"},        // controller first
      {"usb-0000:00:14.0-3", "usb-0000:02:00.0-1"},
      {"usb-xhci-hcd.0.auto-1.2", "usb-xhci-hcd.0.auto-1.10"},  // a controller with dashes in its name
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(UsbPortBefore(c.a, c.b)) << c.a << " before " << c.b;
    EXPECT_FALSE(UsbPortBefore(c.b, c.a)) << c.b << " after " << c.a;
  }
  EXPECT_FALSE(UsbPortBefore("usb-0000:00:14.0-1.2", "usb-0000:00:14.0-1.2"));
}

TEST(CameraNumbering, PortsFirstThenCamerasWithoutOneByNameAndNodeThenSyntheticOnes) {
  struct Case {
    const char* what;
    std::vector<CameraPlace> found;  // as the kernel or the device monitor lists them
    std::vector<size_t> numbered;
  };
  const CameraPlace synthetic1{"", "测试摄像头1", "", true}, synthetic2{"", "测试摄像头2", "", true};
  const Case cases[] = {
      {"nodes in another order than ports",
       {{"usb-0000:00:14.0-3", "HD USB Camera", "/dev/video0"},
        {"usb-0000:00:14.0-1", "HD USB Camera", "/dev/video2"},
        {"usb-0000:00:14.0-4", "HD USB Camera", "/dev/video4"},
        {"usb-0000:00:14.0-2", "HD USB Camera", "/dev/video6"}},
       {1, 3, 0, 2}},
      {"ports behind a hub, numerically",
       {{"usb-0000:00:14.0-1.10", "B", "/dev/video0"},
        {"usb-0000:00:14.0-1.2", "B", "/dev/video2"},
        {"usb-0000:00:14.0-1", "A", "/dev/video4"}},
       {2, 1, 0}},
      {"without a port: after those with one, by name, then by node number",
       {{"", "Zeta", "/dev/video0"},
        {"", "Alpha", "/dev/video9"},
        {"", "Alpha", "/dev/video10"},
        {"usb-0000:00:14.0-7", "Zeta", "/dev/video3"}},
       {3, 1, 2, 0}},
      {"synthetic cameras last, in their own order, whatever their names",
       {synthetic2, synthetic1, {"", "Zeta", "/dev/video0"}, {"usb-0000:00:14.0-2", "A", "/dev/video1"}},
       {3, 2, 0, 1}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberingOrder(c.found), c.numbered) << c.what;
}

}  // namespace
}  // namespace vidmora

// The owners of GStreamer's references and the bus observer: a reference too few frees what is
// still in use, one too many keeps a camera open after its feed is gone.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "capture/gst/bus_observer.h"
#include "capture/gst/gst_init.h"
#include "capture/gst/holders.h"

namespace vidmora::test {
namespace {

int Count(gpointer object) { return int(GST_OBJECT_REFCOUNT_VALUE(object)); }

TEST(GstHolders, RefTakesAReferenceOfItsOwnAndSinksAFloatingOne) {
  EnsureGstreamer();
  {
    // A new element is floating: Ref makes it the holder's, without a reference too many.
    Owned<GstElement> element = Ref(gst_element_factory_make("fakesrc", nullptr));
    ASSERT_TRUE(element);
    EXPECT_FALSE(g_object_is_floating(element.get()));
    EXPECT_EQ(Count(element.get()), 1);
    // Held elsewhere too: one more, given back by the holder.
    {
      Owned<GstElement> second = Ref(element.get());
      EXPECT_EQ(Count(element.get()), 2);
    }
    EXPECT_EQ(Count(element.get()), 1);
  }
  {
    Owned<GstBuffer> buffer = Own(gst_buffer_new());
    {
      Owned<GstBuffer> second = Ref(buffer.get());
      EXPECT_EQ(Count(buffer.get()), 2);
    }
    EXPECT_EQ(Count(buffer.get()), 1);
    Owned<GstSample> sample = Own(gst_sample_new(buffer.get(), nullptr, nullptr, nullptr));
    {
      Owned<GstSample> second = Ref(sample.get());
      EXPECT_EQ(Count(sample.get()), 2);
    }
    EXPECT_EQ(Count(sample.get()), 1);
  }
  EXPECT_FALSE(Ref<GstCaps>(nullptr));
}

TEST(BusObserver, HandsEveryMessageOverOnThePostingThreadUntilStopped) {
  EnsureGstreamer();
  Owned<GstElement> pipeline = Ref(gst_pipeline_new("observed"));
  Owned<GstBus> bus = Own(gst_element_get_bus(pipeline.get()));
  auto post = [&](const char* name) {
    gst_element_post_message(pipeline.get(), gst_message_new_application(GST_OBJECT(pipeline.get()),
                                                                         gst_structure_new_empty(name)));
  };
  std::vector<std::string> seen;
  std::vector<std::thread::id> threads;
  {
    BusObserver observer;
    observer.watch(
        pipeline.get(),
        [&](GstMessage* message) {
          seen.push_back(gst_structure_get_name(gst_message_get_structure(message)));
          threads.push_back(std::this_thread::get_id());
        },
        "observed");
    post("first");
    std::thread([&] { post("second"); }).join();
    // Dropped once handled: nothing waits on a bus that no main loop reads.
    EXPECT_FALSE(gst_bus_have_pending(bus.get()));
    observer.stop();
    post("unobserved");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
  ASSERT_EQ(threads.size(), 2u);
  EXPECT_EQ(threads[0], std::this_thread::get_id());
  EXPECT_NE(threads[1], std::this_thread::get_id());
  EXPECT_TRUE(gst_bus_have_pending(bus.get()));  // no one handles it any more
}

}  // namespace
}  // namespace vidmora::test

#pragma once
// The emulated /dev/video0..3: what open(), stat(), ioctl() and mmap() on them do. libc_hooks.cpp
// routes the calls here; every function returns -errno on failure.
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace emulated {

// The node number of a path /dev/video<0..3>, else -1.
int NodeOfPath(const char* path);
// The node number of its device's link in sysfs, "/sys/class/video4linux/video<0..3>/device", else -1.
int NodeOfSysfsDevice(const char* path);
// Where that link leads: the webcam's USB interface, below the port it hangs on.
std::string SysfsDevicePath(int node);
// Whether the node exists now (plugged in).
bool NodePresent(int node);

// Opens the node: an eventfd that poll() finds readable when a frame waits; -errno on failure.
int OpenNode(int node);
// Whether `fd` is an open emulated node (or a dup of one).
bool IsNodeFd(int fd);
// `copy` is a dup() of `fd`: both name the same open node.
void NodeFdCopied(int fd, int copy);
// `fd` is about to be closed.
void NodeFdClosed(int fd);

int NodeIoctl(int fd, unsigned long request, void* arg);
// The real mapping of a buffer for mmap() on the node; MAP_FAILED with errno set on failure.
void* NodeMmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset);

}  // namespace emulated

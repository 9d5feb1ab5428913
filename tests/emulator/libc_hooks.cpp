// The C library calls that reach a device node, taken over for /dev/video0..3 when this library is
// preloaded; every other path and descriptor goes to the real call unchanged.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "webcam_node.h"

namespace {

template <typename Fn>
Fn Real(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// What stat() says about a webcam node: a character device of the video4linux major.
void DescribeNode(int node, struct stat* st) {
  std::memset(st, 0, sizeof *st);
  st->st_mode = S_IFCHR | 0660;
  st->st_rdev = makedev(81, node);
  st->st_nlink = 1;
  st->st_blksize = 4096;
}

int Fail(int error) {
  errno = error;
  return -1;
}

int OpenPath(const char* path) {
  const int node = emulated::NodeOfPath(path);
  const int fd = emulated::OpenNode(node);
  return fd < 0 ? Fail(-fd) : fd;
}

// stat() of a webcam node; `handled` false for any other path, which the real stat() answers.
int StatPath(const char* path, struct stat* st, bool& handled) {
  const int node = emulated::NodeOfPath(path);
  handled = node >= 0;
  if (!handled) return 0;
  if (!emulated::NodePresent(node)) return Fail(ENOENT);
  DescribeNode(node, st);
  return 0;
}

int OpenMode(int flags, va_list ap) { return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, int) : 0; }

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  if (emulated::NodeOfPath(path) >= 0) return OpenPath(path);
  va_list ap;
  va_start(ap, flags);
  const int mode = OpenMode(flags, ap);
  va_end(ap);
  static auto real = Real<int (*)(const char*, int, ...)>("open");
  return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  if (emulated::NodeOfPath(path) >= 0) return OpenPath(path);
  va_list ap;
  va_start(ap, flags);
  const int mode = OpenMode(flags, ap);
  va_end(ap);
  static auto real = Real<int (*)(const char*, int, ...)>("open64");
  return real(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  if (emulated::NodeOfPath(path) >= 0) return OpenPath(path);
  va_list ap;
  va_start(ap, flags);
  const int mode = OpenMode(flags, ap);
  va_end(ap);
  static auto real = Real<int (*)(int, const char*, int, ...)>("openat");
  return real(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  if (emulated::NodeOfPath(path) >= 0) return OpenPath(path);
  va_list ap;
  va_start(ap, flags);
  const int mode = OpenMode(flags, ap);
  va_end(ap);
  static auto real = Real<int (*)(int, const char*, int, ...)>("openat64");
  return real(dirfd, path, flags, mode);
}

int __open_2(const char* path, int flags) {
  if (emulated::NodeOfPath(path) >= 0) return OpenPath(path);
  static auto real = Real<int (*)(const char*, int)>("__open_2");
  return real(path, flags);
}

int __open64_2(const char* path, int flags) {
  if (emulated::NodeOfPath(path) >= 0) return OpenPath(path);
  static auto real = Real<int (*)(const char*, int)>("__open64_2");
  return real(path, flags);
}

int close(int fd) {
  emulated::NodeFdClosed(fd);
  static auto real = Real<int (*)(int)>("close");
  return real(fd);
}

int dup(int fd) {
  static auto real = Real<int (*)(int)>("dup");
  const int copy = real(fd);
  if (copy >= 0) emulated::NodeFdCopied(fd, copy);
  return copy;
}

int ioctl(int fd, unsigned long request, ...) {
  va_list ap;
  va_start(ap, request);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  if (emulated::IsNodeFd(fd)) {
    const int result = emulated::NodeIoctl(fd, request, arg);
    return result < 0 ? Fail(-result) : result;
  }
  static auto real = Real<int (*)(int, unsigned long, ...)>("ioctl");
  return real(fd, request, arg);
}

void* mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
  if (fd >= 0 && emulated::IsNodeFd(fd)) return emulated::NodeMmap(addr, length, prot, flags, fd, offset);
  static auto real = Real<void* (*)(void*, size_t, int, int, int, off_t)>("mmap");
  return real(addr, length, prot, flags, fd, offset);
}

void* mmap64(void* addr, size_t length, int prot, int flags, int fd, off64_t offset) {
  return mmap(addr, length, prot, flags, fd, off_t(offset));
}

int stat(const char* path, struct stat* st) {
  bool handled;
  const int r = StatPath(path, st, handled);
  if (handled) return r;
  static auto real = Real<int (*)(const char*, struct stat*)>("stat");
  return real(path, st);
}

int stat64(const char* path, struct stat64* st) {
  bool handled;
  const int r = StatPath(path, reinterpret_cast<struct stat*>(st), handled);
  if (handled) return r;
  static auto real = Real<int (*)(const char*, struct stat64*)>("stat64");
  return real(path, st);
}

int lstat(const char* path, struct stat* st) {
  bool handled;
  const int r = StatPath(path, st, handled);
  if (handled) return r;
  static auto real = Real<int (*)(const char*, struct stat*)>("lstat");
  return real(path, st);
}

int lstat64(const char* path, struct stat64* st) {
  bool handled;
  const int r = StatPath(path, reinterpret_cast<struct stat*>(st), handled);
  if (handled) return r;
  static auto real = Real<int (*)(const char*, struct stat64*)>("lstat64");
  return real(path, st);
}

int fstatat(int dirfd, const char* path, struct stat* st, int flags) {
  bool handled;
  const int r = StatPath(path, st, handled);
  if (handled) return r;
  static auto real = Real<int (*)(int, const char*, struct stat*, int)>("fstatat");
  return real(dirfd, path, st, flags);
}

int fstatat64(int dirfd, const char* path, struct stat64* st, int flags) {
  bool handled;
  const int r = StatPath(path, reinterpret_cast<struct stat*>(st), handled);
  if (handled) return r;
  static auto real = Real<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
  return real(dirfd, path, st, flags);
}

// Programs built against a C library older than 2.33 call these instead of stat().
int __xstat(int version, const char* path, struct stat* st) {
  bool handled;
  const int r = StatPath(path, st, handled);
  if (handled) return r;
  static auto real = Real<int (*)(int, const char*, struct stat*)>("__xstat");
  return real(version, path, st);
}

int __xstat64(int version, const char* path, struct stat64* st) {
  bool handled;
  const int r = StatPath(path, reinterpret_cast<struct stat*>(st), handled);
  if (handled) return r;
  static auto real = Real<int (*)(int, const char*, struct stat64*)>("__xstat64");
  return real(version, path, st);
}

int access(const char* path, int mode) {
  const int node = emulated::NodeOfPath(path);
  if (node >= 0) return emulated::NodePresent(node) ? 0 : Fail(ENOENT);
  static auto real = Real<int (*)(const char*, int)>("access");
  return real(path, mode);
}

int faccessat(int dirfd, const char* path, int mode, int flags) {
  const int node = emulated::NodeOfPath(path);
  if (node >= 0) return emulated::NodePresent(node) ? 0 : Fail(ENOENT);
  static auto real = Real<int (*)(int, const char*, int, int)>("faccessat");
  return real(dirfd, path, mode, flags);
}

// The link from a node's sysfs entry to its USB device: where the program finds a camera's port
// without opening the node.
char* realpath(const char* path, char* resolved) {
  const int node = emulated::NodeOfSysfsDevice(path);
  if (node < 0) {
    static auto real = Real<char* (*)(const char*, char*)>("realpath");
    return real(path, resolved);
  }
  if (!emulated::NodePresent(node)) {
    errno = ENOENT;
    return nullptr;
  }
  const std::string device = emulated::SysfsDevicePath(node);
  if (!resolved) return strdup(device.c_str());
  std::snprintf(resolved, PATH_MAX, "%s", device.c_str());
  return resolved;
}

}  // extern "C"

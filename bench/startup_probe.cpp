// Starts a program and tells, in milliseconds from the moment it was started, when the X server
// first exposed its main window (the window is on screen) and when it logged its first preview
// picture. It watches the X server itself and reads the program's standard error as it comes, so
// neither time depends on polling or on the program's own clock.
//
// Usage: startup_probe LOG TITLE KEEP_S PROGRAM [ARGS...]
//   LOG     the program's standard error is copied there
//   TITLE   the main window's name
//   KEEP_S  seconds to let it run after its first preview before its resident memory is read
//           (0: not read)
// Prints "window_ms first_preview_ms" (a "-" for what did not come within 60 s), and with
// KEEP_S > 0 the resident memory on standard error. The program is then asked to end (SIGTERM).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace {

long long NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

// Windows vanish between an event and a question about them: that is no error here.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

std::string NameOf(Display* display, Window window) {
  // The window manager's UTF-8 name first, then the plain one.
  const Atom utf8Name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(display, window, utf8Name, 0, 256, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    name.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  if (name.empty()) {
    char* plain = nullptr;
    if (XFetchName(display, window, &plain) && plain) {
      name = plain;
      XFree(plain);
    }
  }
  return name;
}

std::string ResidentMemory(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return line.substr(line.find_first_not_of(" \t", 6));
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s LOG TITLE KEEP_S PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const char* logPath = argv[1];
  const std::string title = argv[2];
  const int keepSeconds = std::atoi(argv[3]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "startup_probe: no X server\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXErrors);
  // Every new top-level window (the program's, and the frames the window manager makes) is told to us.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  FILE* log = std::fopen(logPath, "w");
  int errors[2];
  if (!log || pipe(errors) != 0) {
    std::perror("startup_probe");
    return 2;
  }

  const long long started = NowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(errors[1], STDERR_FILENO);
    close(errors[0]);
    close(errors[1]);
    execvp(argv[4], argv + 4);
    std::perror("startup_probe: exec");
    _exit(127);
  }
  close(errors[1]);

  long long windowMs = -1, previewMs = -1, keepUntil = -1;
  const long long giveUp = started + 60000;
  std::string pending;
  bool programOpen = true;
  while (NowMs() < giveUp && (keepUntil < 0 || NowMs() < keepUntil)) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == CreateNotify) {
        // Its exposures come to us too once it is mapped; its name is asked then.
        XSelectInput(display, event.xcreatewindow.window, ExposureMask);
      } else if (event.type == Expose && windowMs < 0 && NameOf(display, event.xexpose.window) == title) {
        windowMs = NowMs() - started;
      }
    }
    if (windowMs >= 0 && previewMs >= 0 && keepUntil < 0) {
      if (keepSeconds <= 0) break;
      keepUntil = NowMs() + keepSeconds * 1000LL;
    }
    pollfd waits[2] = {{ConnectionNumber(display), POLLIN, 0}, {errors[0], POLLIN, 0}};
    poll(waits, programOpen ? 2 : 1, 20);
    if (programOpen && (waits[1].revents & (POLLIN | POLLHUP))) {
      char buffer[4096];
      const ssize_t n = read(errors[0], buffer, sizeof buffer);
      if (n <= 0) {
        programOpen = false;
        continue;
      }
      const long long at = NowMs() - started;
      std::fwrite(buffer, 1, size_t(n), log);
      pending.append(buffer, size_t(n));
      for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
        if (previewMs < 0 && pending.substr(0, end).find("first preview") != std::string::npos)
          previewMs = at;
    }
  }
  if (keepSeconds > 0)
    std::fprintf(stderr, "resident memory after %d s of preview: %s\n", keepSeconds, ResidentMemory(pid).c_str());
  kill(pid, SIGTERM);
  // What it says while ending still goes to the log.
  if (programOpen) {
    char buffer[4096];
    for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;) std::fwrite(buffer, 1, size_t(n), log);
  }
  waitpid(pid, nullptr, 0);
  std::fclose(log);
  auto text = [](long long ms) { return ms < 0 ? std::string("-") : std::to_string(ms); };
  std::printf("%s %s\n", text(windowMs).c_str(), text(previewMs).c_str());
  return windowMs >= 0 && previewMs >= 0 ? 0 : 1;
}

// The program's start against a bare Qt program, on the embedded database, on an X display:
//   process start -> login window mapped      (lanxi and bare_login, alternating runs)
//   resident memory with the main window shown after the login, against bare_login's with its
//   dialog shown
// Usage: bench_start --program <lanxi> --bare <bare_login> [--runs N]
// DISPLAY names the X server (bench/start.sh starts one). The program is run from a folder
// of its own (a link to the binary, a settings file and a database created with
// --create-database), logged in through the keyboard with xdotool.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char* const loginCaption = "欢迎使用岚汐足浴管理系统";
const char* const mainCaption = "岚汐足浴管理系统4.5版";
const char* const password = "8888";

std::string windowName(Display* d, Window w) {
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after,
                           &data) == Success &&
        data) {
        out.assign(reinterpret_cast<char*>(data), n);
        XFree(data);
    }
    return out;
}

// Waits until a top-level window whose name starts with caption is mapped; its id, or 0
// after the timeout.
Window waitForMap(Display* d, const char* caption, double timeoutS) {
    const auto end = Clock::now() + std::chrono::duration<double>(timeoutS);
    const int fd = ConnectionNumber(d);
    while (Clock::now() < end) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != MapNotify) continue;
            // The name may be set just after the map: read it until it is there.
            for (int i = 0; i < 50; ++i) {
                const std::string name = windowName(d, e.xmap.window);
                if (!name.empty()) {
                    if (name.rfind(caption, 0) == 0) return e.xmap.window;
                    break;
                }
                usleep(200);
            }
        }
        fd_set in;
        FD_ZERO(&in);
        FD_SET(fd, &in);
        timeval tv{0, 2000};
        select(fd + 1, &in, nullptr, nullptr, &tv);
    }
    return 0;
}

pid_t spawn(const std::string& program) {
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void finish(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

long rssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
double fastest(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

struct Run {
    double startMs = -1;
    double rssMb = -1;
};

// One start: spawn, wait for the login window; with login, type the password and wait for
// the main window. The memory is read after a settling second.
Run runOnce(Display* d, const std::string& program, bool login) {
    Run r;
    XSync(d, True);  // forget earlier events
    const auto t0 = Clock::now();
    const pid_t pid = spawn(program);
    const Window w = waitForMap(d, loginCaption, 30);
    if (!w) {
        finish(pid);
        return r;
    }
    r.startMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    usleep(500000);  // the login window settles (a cashier takes longer to type)
    if (login) {
        const std::string id = std::to_string(w);
        const std::string cmd = "xdotool windowfocus --sync " + id + " type --delay 1 " + password +
                                " && xdotool key Return";
        if (std::system(cmd.c_str()) != 0 || !waitForMap(d, mainCaption, 30)) {
            finish(pid);
            r.startMs = -1;
            return r;
        }
    }
    usleep(1500000);
    r.rssMb = double(rssKb(pid)) / 1024.0;
    finish(pid);
    return r;
}

// A folder for the program: a link to it, its settings file, a fresh database.
std::string prepare(const std::string& program) {
    const fs::path dir =
        fs::temp_directory_path() / ("lanxi-bench-start-" + std::to_string(getpid()));
    fs::create_directories(dir / "data");
    const fs::path exe = dir / "lanxi";
    std::error_code ec;
    fs::create_hard_link(program, exe, ec);
    if (ec) fs::copy_file(program, exe, fs::copy_options::overwrite_existing);
    std::ofstream(dir / "lanxi.INI")
        << "[setup]\nInitialPassword=" << password << "\n[backup]\nKeepDays=0\n";
    const std::string create =
        exe.string() + " --create-database " + (dir / "data" / "zy.qvd").string();
    if (std::system(create.c_str()) != 0) {
        std::fprintf(stderr, "could not create the database\n");
        std::exit(1);
    }
    return exe.string();
}

}  // namespace

int main(int argc, char* argv[]) {
    std::string program, bare;
    int runs = 11;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--program")) program = argv[i + 1];
        if (!std::strcmp(argv[i], "--bare")) bare = argv[i + 1];
        if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
    }
    if (program.empty() || bare.empty()) {
        std::fprintf(stderr,
                     "usage: bench_start --program <lanxi> --bare <bare_login> [--runs N]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no X display (DISPLAY=%s)\n", std::getenv("DISPLAY"));
        return 2;
    }
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    const std::string exe = prepare(program);

    runOnce(d, bare, false);  // warm the page cache
    runOnce(d, exe, false);
    std::vector<double> startBare, startProgram, rssBare, rssProgram;
    for (int i = 0; i < runs; ++i) {
        const Run b = runOnce(d, bare, false);
        const Run p = runOnce(d, exe, i % 2 == 0);  // the main window's memory every other run
        if (b.startMs < 0 || p.startMs < 0) {
            std::fprintf(stderr, "run %d: a window did not show\n", i);
            return 1;
        }
        startBare.push_back(b.startMs);
        startProgram.push_back(p.startMs);
        rssBare.push_back(b.rssMb);
        if (i % 2 == 0) rssProgram.push_back(p.rssMb);
    }
    fs::remove_all(fs::path(exe).parent_path());
    const double sb = median(startBare), sp = median(startProgram);
    const double mb = median(rssBare), mp = median(rssProgram);
    const double fb = fastest(startBare), fp = fastest(startProgram);
    std::printf("start to login window shown (median of %d; fastest run)\n", runs);
    std::printf("  bare Qt dialog   %7.1f ms                                     %6.1f ms\n", sb,
                fb);
    std::printf(
        "  lanxi            %7.1f ms   %.2fx the bare program (goal <= 1.30x) "
        "%6.1f ms   %.2fx\n",
        sp, sp / sb, fp, fp / fb);
    std::printf("resident memory\n");
    std::printf("  bare Qt dialog   %7.1f MB\n", mb);
    std::printf("  lanxi main window%7.1f MB   bare + %.1f MB (goal <= +30 MB)\n", mp, mp - mb);
    return 0;
}

// Memory over long play, on the headless driver at 1024 x 768:
//   idle   every scene of the game left alone for an hour of game time (the clock run at
//          full speed), measured after its first minute and at the end;
//   tours  every chapter played to its end by its ordinary players (the treat chapter both
//          ways), ten times over, measured after each tour.
// Measured: the process's resident memory and the heap in use, nodes alive (in a scene or
// not), nodes and running actions of the scene on show, animations queued on its characters,
// the textures alive and the pictures the cache names, and the skeleton files held. A row
// whose counts grow between its first and last measurement is marked GROWS. The skeleton files
// are not judged: their cache keeps each character once read, and customers are drawn at
// random, so a later tour may meet one the first did not. The first tour's rows, chapter by
// chapter, show what each chapter adds to the map before it, and are not judged either.
// A chapter whose player fails is reported and the tour goes on from the map. Prints a table
// and writes it as CSV; exits with 3 when something grows, 4 when a play failed.
//
//   memory_bench [--idle-minutes 60] [--tours 10] [--chapter N] [--only idle|tours] [--csv FILE]
//                [--record FILE]
// (--chapter: tours of that chapter alone; --record: every command sent to the driver, a line
// each, to see where a play got stuck)

#include "bench/game_scenes.h"

#include "platform/scene/director.h"
#include "platform/skeleton/data_cache.h"
#include "platform/skeleton/skeleton_node.h"
#include "tools/play/play.h"
#include "tools/play/scene_plays.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using namespace pv;

struct Sample {
    size_t rssBytes = 0;
    size_t heapBytes = 0; // what malloc has handed out and not had back
    size_t liveNodes = 0;
    size_t sceneNodes = 0;
    size_t actions = 0;
    size_t queued = 0; // animations waiting on every character's tracks
    size_t textureBytes = 0;
    size_t pictures = 0; // names the texture cache holds
    size_t skeletonFiles = 0;
};

size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

void countScene(const Node& node, Sample& s) {
    ++s.sceneNodes;
    s.actions += static_cast<size_t>(node.runningActionCount());
    if (auto* character = dynamic_cast<const SkeletonNode*>(&node))
        if (auto* state = const_cast<SkeletonNode*>(character)->animationState())
            for (int track = 0; track < 4; ++track) s.queued += static_cast<size_t>(state->queued(track));
    for (const auto& child : node.children()) countScene(*child, s);
}

Sample measure() {
    Sample s;
    s.rssBytes = residentBytes();
    struct mallinfo2 heap = ::mallinfo2();
    s.heapBytes = heap.uordblks + heap.hblkhd;
    s.liveNodes = Node::liveCount();
    if (Scene* scene = director().runningScene()) countScene(*scene, s);
    if (auto* textures = director().textures()) {
        s.textureBytes = textures->totalBytes();
        s.pictures = textures->cachedCount();
    }
    s.skeletonFiles = skeleton::DataCache::shared().size();
    return s;
}

struct Row {
    std::string what;
    Sample first, last;
    // Small swings are a scene at another point of its idle round, not growth.
    bool grows() const {
        auto more = [](size_t a, size_t b, size_t slack) { return b > a + slack; };
        return more(first.liveNodes, last.liveNodes, 8) || more(first.sceneNodes, last.sceneNodes, 8) ||
               more(first.actions, last.actions, 8) || more(first.queued, last.queued, 6) ||
               more(first.textureBytes, last.textureBytes, 1 << 20) || more(first.pictures, last.pictures, 4) ||
               more(first.rssBytes, last.rssBytes, 8u << 20) || more(first.heapBytes, last.heapBytes, 8u << 20);
    }
};

double mb(size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

void printHeader(const char* first, const char* last) {
    std::printf("\n%-28s %17s %17s %13s %11s %9s %9s %15s %9s %7s\n", "", "resident MB", "heap MB", "nodes alive",
                "in scene", "actions", "queued", "textures MB", "pictures", "skel");
    std::printf("%-28s  (%s -> %s)\n", "", first, last);
}

void printRow(const Row& r, bool judged = true) {
    std::printf(
        "%-28s %8.1f %8.1f %8.1f %8.1f %6zu %6zu %5zu %5zu %4zu %4zu %4zu %4zu %7.1f %7.1f %4zu %4zu %3zu %3zu%s\n",
        r.what.c_str(), mb(r.first.rssBytes), mb(r.last.rssBytes), mb(r.first.heapBytes), mb(r.last.heapBytes),
        r.first.liveNodes, r.last.liveNodes, r.first.sceneNodes, r.last.sceneNodes, r.first.actions, r.last.actions,
        r.first.queued, r.last.queued, mb(r.first.textureBytes), mb(r.last.textureBytes), r.first.pictures,
        r.last.pictures, r.first.skeletonFiles, r.last.skeletonFiles, judged && r.grows() ? "  GROWS" : "");
    std::fflush(stdout);
}

void writeCsv(std::ofstream& csv, const std::string& part, const Row& r) {
    auto put = [&](const Sample& s) {
        csv << ',' << s.rssBytes << ',' << s.heapBytes << ',' << s.liveNodes << ',' << s.sceneNodes << ',' << s.actions
            << ',' << s.queued << ',' << s.textureBytes << ',' << s.pictures << ',' << s.skeletonFiles;
    };
    csv << part << ",\"" << r.what << '"';
    put(r.first);
    put(r.last);
    csv << ',' << (r.grows() ? "grows" : "flat") << '\n';
}

// Each scene opened as the game opens it, left alone for `minutes` of game time.
std::vector<Row> idleHours(play::Play& p, int minutes) {
    std::vector<Row> rows;
    printHeader("after a minute", "at the end");
    for (const bench::GameScene& entry : bench::gameScenes()) {
        play::toChapterMap(p);
        entry.handOver();
        director().replace(entry.make(), roundFade(1.0));
        p.wait(60);
        p.run("frames 1");
        Row row{entry.name, measure(), {}};
        for (int minute = 1; minute < minutes; ++minute) p.wait(60);
        p.run("frames 1");
        row.last = measure();
        if (p.scene() != entry.className) row.what += " (" + p.scene() + ")";
        printRow(row);
        rows.push_back(row);
    }
    return rows;
}

// Every chapter played to its end, `tours` times; a row for each tour against the first.
int playFailures = 0;

std::vector<Row> tours(play::Play& p, int count, int onlyChapter) {
    struct Run {
        int chapter;
        const char* treat;
    };
    const Run runs[] = {{1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, "cake"}, {7, "candy"}, {8, ""}};
    std::vector<Row> rows;
    printHeader("after tour 1", "after this tour");
    play::toChapterMap(p);
    const Sample start = measure();
    Sample afterFirst;
    for (int tour = 1; tour <= count; ++tour) {
        for (const Run& run : runs) {
            if (onlyChapter != 0 && run.chapter != onlyChapter) continue;
            p.setChoice("treat", run.treat);
            // A player that fails is a fault of its own; the tour goes on from the map.
            try {
                play::playChapter(p, run.chapter);
            } catch (const play::PlayFailure& failure) {
                std::printf("  tour %d, chapter %d %s: the play failed: %s\n", tour, run.chapter, run.treat,
                            failure.what());
                ++playFailures;
                play::toChapterMap(p);
            }
            p.forgetEvents(); // the play's own log of events is not the game's memory
            // The first tour chapter by chapter, against the map before it: what each adds.
            if (tour == 1)
                printRow({"  chapter " + std::to_string(run.chapter) + " " + run.treat, start, measure()}, false);
        }
        play::toChapterMap(p);
        p.wait(2);
        p.run("frames 1");
        Sample now = measure();
        if (tour == 1) afterFirst = now;
        Row row{"tour " + std::to_string(tour), afterFirst, now};
        printRow(row);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    int minutes = 60, tourCount = 10, chapter = 0;
    std::string only, csvPath = "memory.csv", recordPath;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (arg == "--idle-minutes")
            minutes = std::atoi(value().c_str());
        else if (arg == "--tours")
            tourCount = std::atoi(value().c_str());
        else if (arg == "--chapter")
            chapter = std::atoi(value().c_str());
        else if (arg == "--only")
            only = value();
        else if (arg == "--csv")
            csvPath = value();
        else if (arg == "--record")
            recordPath = value();
        else {
            std::fprintf(
                stderr,
                "usage: memory_bench [--idle-minutes N] [--tours N] [--chapter N] [--only idle|tours] [--csv FILE] "
                "[--record FILE]\n");
            return 2;
        }
    }

    play::GameOptions options;
    options.assets = PLUMVALE_ASSETS;
    std::string error;
    std::ofstream record;
    if (!recordPath.empty()) record.open(recordPath);
    auto game = play::DrivenGame::start(options, record.is_open() ? &record : nullptr, &error);
    if (!game) {
        std::fprintf(stderr, "cannot start the game: %s\n", error.c_str());
        return 1;
    }
    play::Play& p = game->play();
    std::ofstream csv(csvPath);
    const char* columns =
        ",rss_bytes,heap_bytes,live_nodes,scene_nodes,actions,queued,texture_bytes,pictures,skeleton_files";
    csv << "part,what" << columns << columns << ",verdict\n";
    bool flat = true;
    try {
        if (only.empty() || only == "idle") {
            std::printf("An idle %d minutes in every scene", minutes);
            for (const Row& r : idleHours(p, minutes)) {
                writeCsv(csv, "idle", r);
                flat = flat && !r.grows();
            }
        }
        if (only.empty() || only == "tours") {
            std::printf("\n%d tours of every chapter", tourCount);
            for (const Row& r : tours(p, tourCount, chapter)) {
                writeCsv(csv, "tours", r);
                flat = flat && !r.grows();
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the play failed: %s\n", e.what());
        return 1;
    }
    std::printf("\n%s; written to %s\n", flat ? "flat" : "SOMETHING GROWS", csvPath.c_str());
    if (playFailures > 0) std::printf("%d chapter plays failed\n", playFailures);
    return !flat ? 3 : playFailures > 0 ? 4 : 0;
}

/*
 * Turns the results of a run into a summary to read and into three files: a game log, a table with
 * one row a seat, and a chart. SummaryText and WriteRunFiles are independent of each other and
 * only read the results. Win rates and game lengths come from finished games alone, while the log,
 * the table and the timings take in every game. WilsonInterval supplies the interval for both the
 * summary rows and the chart, so the two agree.
 */
#include "SimReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "ai/AILogger.h"
#include "platform/Files.h"

namespace {
std::string Fixed(double v, int digits = 1) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", digits, v);
    return b;
}

// The genres are joined with a bar and not a comma, because the list has to stay a single column
// of games.csv. No genres give an empty field.
std::string GenreList(const std::vector<CardThemes>& g) {
    std::string s;
    for (CardThemes t : g) s += (s.empty() ? "" : "|") + std::string(CardThemeName(t));
    return s;
}

// Totals behind one row of the summary. Here seats is the number of seats added, and it is the
// divisor for both the win rate and the mean prestige.
struct Tally {
    int won = 0, seats = 0;
    long prestige = 0;
};

// Sets error only on failure, so a chain of calls that stops at the first false keeps the message
// of the file that failed.
bool WriteFile(const std::filesystem::path& p, const std::string& text, std::string& error) {
    std::string why;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (!vm::Files::WriteFileAtomic(p, {bytes, text.size()}, &why)) {
        error = "cannot write " + p.string() + ": " + why;
        return false;
    }
    return true;
}
}  // namespace

// Gives the 95% Wilson score interval for k wins in n tries. It stays useful at the extremes: 0
// wins in 10 gives about 0 to 0.28, not a range of no width, and 5 in 10 gives about 0.24 to 0.76.
// With no tries the answer is the whole range, 0 to 1.
void WilsonInterval(int k, int n, double& low, double& high) {
    if (n <= 0) {
        low = 0;
        high = 1;
        return;
    }
    // z2 is z squared already divided by n, so the last term under the root divides by n only once
    // more.
    const double z = 1.96, p = static_cast<double>(k) / n, z2 = z * z / n;
    const double centre = (p + z2 / 2) / (1 + z2);
    const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4.0 * n)) / (1 + z2);
    // With k at 0 or n, centre and half meet the limit exactly in theory, and rounding could carry
    // the result just past it.
    low = std::max(0.0, centre - half);
    high = std::min(1.0, centre + half);
}

std::string SummaryText(const SimOptions& o, const std::vector<SimResult>& results, double wallSeconds) {
    std::ostringstream s;
    const int n = static_cast<int>(results.size());
    int finished = 0;
    double sum = 0, sumSq = 0, playSeconds = 0, setup = 0, teardown = 0;
    std::vector<int> lengths;
    for (const SimResult& r : results) {
        playSeconds += r.seconds;
        setup += r.setupSeconds;
        teardown += r.teardownSeconds;
        // Unfinished games have added their time above but stay out of the length figures, as
        // their length only reflects the cap.
        if (!r.finished) continue;
        ++finished;
        sum += r.rounds;
        sumSq += static_cast<double>(r.rounds) * r.rounds;
        lengths.push_back(r.rounds);
    }
    std::sort(lengths.begin(), lengths.end());
    const double mean = finished ? sum / finished : 0;
    // Sample deviation from the running sums: lengths 20 and 24 give a mean of 22, then 976 - 968
    // = 8, divided by 1, and a root of about 2.8. The max keeps a rounding error below zero out of
    // the square root.
    const double sd = finished > 1 ? std::sqrt(std::max(0.0, (sumSq - finished * mean * mean) / (finished - 1))) : 0;
    // Needs the sorted lengths, and rounds the position down. For ten lengths, 0.5 picks index 4,
    // the lower of the two middle values, and 0.9 picks index 8. No lengths give 0.
    auto pct = [&](double q) { return lengths.empty() ? 0 : lengths[static_cast<size_t>(q * (lengths.size() - 1))]; };

    std::string seatList;
    for (vm::AIDiff d : o.seats) seatList += (seatList.empty() ? "" : ",") + std::string(KindName(d));
    s << "vellumark-sim: " << n << " games of " << seatList << ", target " << o.target << ", seed " << o.seed << "\n";
    s << "  finished          " << finished << " of " << n;
    if (finished < n) s << " (" << n - finished << " stopped at the cap of " << o.roundCap << " rounds)";
    s << "\n";
    s << "  rounds per game   mean " << Fixed(mean) << ", sd " << Fixed(sd) << ", min " << pct(0) << ", median "
      << pct(0.5) << ", p90 " << pct(0.9) << ", max " << pct(1) << "\n";
    // The first speed divides by the elapsed time and so gains from parallel jobs; the last
    // divides by the time summed over the games. 100 games in 5 s elapsed and 20 s summed show 20
    // games/s, 200 ms per game and 5 games/s per core. The small floors avoid a division by zero.
    s << "  speed             " << Fixed(n / std::max(wallSeconds, 1e-9)) << " games/s over " << o.jobs
      << " job(s); " << Fixed(finished ? playSeconds / n * 1000 : 0, 2) << " ms per game, "
      << Fixed(n / std::max(playSeconds, 1e-9)) << " games/s per core\n";
    if (playSeconds > 0)
        s << "  time per game     " << Fixed(100 * setup / playSeconds) << "% building the table, "
          << Fixed(100 * (playSeconds - setup - teardown) / playSeconds) << "% playing, "
          << Fixed(100 * teardown / playSeconds) << "% taking it down\n";
    s << "\n";

    // The maps are ordered by key, which fixes the order of the printed rows and puts the lowest
    // turn position at the front of byOrder.
    std::map<int, Tally> byKind;
    std::map<int, Tally> byOrder;
    std::map<std::string, Tally> byGenre;
    for (const SimResult& r : results) {
        if (!r.finished) continue;
        for (const SimSeat& st : r.seats) {
            Tally& k = byKind[static_cast<int>(st.kind)];
            ++k.seats;
            k.won += st.won;
            k.prestige += st.prestige;
            Tally& ord = byOrder[st.order];
            ++ord.seats;
            ord.won += st.won;
            ord.prestige += st.prestige;
            std::vector<std::string> keys;
            // Seats that collected nothing get a row of their own, so they can be compared with
            // the others.
            if (st.genres.empty()) keys.push_back("(none)");
            for (CardThemes t : st.genres) keys.push_back(CardThemeName(t));
            for (const std::string& key : keys) {
                Tally& g = byGenre[key];
                ++g.seats;
                g.won += st.won;
                g.prestige += st.prestige;
            }
        }
    }
    // The column widths here match the header lines printed before each block, so a change to one
    // needs the same change in the others.
    auto row = [&s](const std::string& name, const Tally& t) {
        double lo, hi;
        WilsonInterval(t.won, t.seats, lo, hi);
        char b[200];
        std::snprintf(b, sizeof b, "  %-16s %6d %8.1f%%   [%5.1f%%, %5.1f%%] %10.1f\n", name.c_str(), t.seats,
                      t.seats ? 100.0 * t.won / t.seats : 0.0, 100 * lo, 100 * hi,
                      t.seats ? static_cast<double>(t.prestige) / t.seats : 0.0);
        s << b;
    };
    s << "  seat kind         seats  win rate   95% interval   mean prestige\n";
    for (const auto& [kind, t] : byKind) row(KindName(static_cast<vm::AIDiff>(kind)), t);
    s << "\n  turn order        seats  win rate   95% interval   mean prestige   (fair share "
      << Fixed(o.seats.empty() ? 0 : 100.0 / o.seats.size()) << "%)\n";
    for (const auto& [order, t] : byOrder) row(order == 0 ? "first" : "seat " + std::to_string(order + 1), t);
    // The edge is in percentage points: a first seat that wins 60% of two-seat games shows 60 - 50
    // = 10.0.
    if (!byOrder.empty() && byOrder.begin()->second.seats) {
        const Tally& first = byOrder.begin()->second;
        s << "  first seat's edge " << Fixed(100.0 * first.won / first.seats - 100.0 / o.seats.size()) << " points\n";
    }
    // A seat counts once for every genre it collected; a fair catalogue gives every genre the
    // fair share.
    s << "\n  collected genre   seats  win rate   95% interval   mean prestige   (fair share "
      << Fixed(o.seats.empty() ? 0 : 100.0 / o.seats.size()) << "%)\n";
    for (const auto& [genre, t] : byGenre) row(genre, t);
    return s.str();
}

bool WriteRunFiles(const SimOptions& o, const std::vector<SimResult>& results, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path dir = o.out;
    // The error code is not examined; the check after the call decides. A folder that already
    // exists is accepted, and a plain file of that name is refused.
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir)) {
        error = "cannot make the folder " + dir.string();
        return false;
    }

    // The column names must stay in the order in which the row below joins its values. Unfinished
    // games get rows too, marked 0 in the last column.
    std::string log, csv = "game,seed,seat,kind,prestige,rounds,won,genres,order,prestige_number,finished\n";
    for (const SimResult& r : results) {
        AILogger::AIGameInfo g;
        std::vector<const SimSeat*> byOrder;
        for (const SimSeat& st : r.seats) byOrder.push_back(&st);
        // The log lists players in turn order. Sorting pointers leaves r.seats in slot order for
        // the table rows below.
        std::sort(byOrder.begin(), byOrder.end(), [](const SimSeat* a, const SimSeat* b) { return a->order < b->order; });
        for (const SimSeat* st : byOrder) g.players.push_back({st->slot, st->prestigeNumber, st->genres, st->prestige});
        // The log takes the table's own counter, so for a finished game it is one less than the
        // rounds column of games.csv.
        g.turnCount = r.loggedRounds;
        log += g.GetString();
        for (const SimSeat& st : r.seats)
            csv += std::to_string(r.game) + "," + std::to_string(r.seed) + "," + std::to_string(st.slot) + "," +
                   KindName(st.kind) + "," + std::to_string(st.prestige) + "," + std::to_string(r.rounds) + "," +
                   (st.won ? "1" : "0") + "," + GenreList(st.genres) + "," + std::to_string(st.order) + "," +
                   std::to_string(st.prestigeNumber) + "," + (r.finished ? "1" : "0") + "\n";
    }

    // Chart: win rate per seat kind (left), histogram of game lengths (right).
    std::map<int, std::pair<int, int>> kinds;  // kind -> won, seats
    std::map<int, int> hist;
    // minRounds starts above any real length. If no game finished it stays there, and the min with
    // maxRounds further down brings the start of the axis to 0.
    int maxRounds = 1, minRounds = 1 << 30;
    for (const SimResult& r : results) {
        if (!r.finished) continue;
        ++hist[r.rounds];
        maxRounds = std::max(maxRounds, r.rounds);
        minRounds = std::min(minRounds, r.rounds);
        for (const SimSeat& st : r.seats) {
            auto& k = kinds[static_cast<int>(st.kind)];
            k.first += st.won;
            ++k.second;
        }
    }
    std::ostringstream svg;
    const int W = 900, H = 420, plotTop = 60, plotH = 300;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
        << "\" font-family=\"sans-serif\" font-size=\"13\">\n<rect width=\"100%\" height=\"100%\" fill=\"#f7f1e3\"/>\n";
    svg << "<text x=\"20\" y=\"30\" font-size=\"16\">" << results.size() << " games, target " << o.target
        << ": win rate by seat kind (95% interval) and rounds per game</text>\n";
    int x = 40;
    for (const auto& [kind, wk] : kinds) {
        const double rate = wk.second ? static_cast<double>(wk.first) / wk.second : 0;
        double lo, hi;
        WilsonInterval(wk.first, wk.second, lo, hi);
        // SVG counts y downwards, so a bar starts at the base line less its height: a rate of 0.5
        // gives a height of 150 and a top at 60 + 300 - 150 = 210.
        const int h = static_cast<int>(rate * plotH);
        svg << "<rect x=\"" << x << "\" y=\"" << plotTop + plotH - h << "\" width=\"60\" height=\"" << h
            << "\" fill=\"#7a3b2e\"/>\n";
        svg << "<line x1=\"" << x + 30 << "\" x2=\"" << x + 30 << "\" y1=\"" << plotTop + plotH - static_cast<int>(hi * plotH)
            << "\" y2=\"" << plotTop + plotH - static_cast<int>(lo * plotH) << "\" stroke=\"#222\" stroke-width=\"2\"/>\n";
        svg << "<text x=\"" << x + 30 << "\" y=\"" << plotTop + plotH + 20 << "\" text-anchor=\"middle\">"
            << KindName(static_cast<vm::AIDiff>(kind)) << "</text>\n";
        svg << "<text x=\"" << x + 30 << "\" y=\"" << plotTop + plotH - h - 8 << "\" text-anchor=\"middle\">"
            << Fixed(100 * rate) << "%</text>\n";
        // Bars are 60 wide with gaps of 30. Three kinds start at 40, 130 and 220 and end at 280,
        // clear of the histogram at 360.
        x += 90;
    }
    const int hx = 360, hw = 500;
    int maxCount = 1;
    for (const auto& [len, c] : hist) maxCount = std::max(maxCount, c);
    // The axis spans the lengths that occur, one bar a length.
    const int from = std::max(0, std::min(minRounds, maxRounds) - 1);
    // Width of one length's slot. Lengths 20 to 29 give from = 19 and 500 / 11, about 45.5, with
    // the slot for 19 left empty.
    const double bw = static_cast<double>(hw) / (maxRounds - from + 1);
    for (const auto& [len, c] : hist) {
        // Heights are relative to the commonest length, which gets the full 300. maxCount starts
        // at 1, so the divisor is never zero.
        const int h = c * plotH / maxCount;
        svg << "<rect x=\"" << Fixed(hx + (len - from) * bw, 1) << "\" y=\"" << plotTop + plotH - h << "\" width=\""
            << Fixed(std::max(1.0, bw - 1), 1) << "\" height=\"" << h << "\" fill=\"#2e4a3a\"/>\n";
    }
    svg << "<line x1=\"" << hx << "\" x2=\"" << hx + hw << "\" y1=\"" << plotTop + plotH << "\" y2=\"" << plotTop + plotH
        << "\" stroke=\"#222\"/>\n";
    // The step keeps the labels from crowding: a span of 80 rounds is labelled every 10, and a
    // span under 16 every round. Adding bw / 2 centres the label on its slot.
    for (int t = from; t <= maxRounds; t += std::max(1, (maxRounds - from) / 8))
        svg << "<text x=\"" << Fixed(hx + (t - from) * bw + bw / 2, 1) << "\" y=\"" << plotTop + plotH + 20
            << "\" text-anchor=\"middle\">" << t << "</text>\n";
    svg << "<text x=\"" << hx + hw / 2 << "\" y=\"" << plotTop + plotH + 45 << "\" text-anchor=\"middle\">rounds per game (most: "
        << maxCount << " games)</text>\n</svg>\n";

    // Writing stops at the first failure; files written before it stay in the folder.
    return WriteFile(dir / "AILogger.txt", log, error) && WriteFile(dir / "games.csv", csv, error) &&
           WriteFile(dir / "chart.svg", svg.str(), error);
}

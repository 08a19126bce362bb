/*
 * Tests OwnObjects, the book of the station's own objects and items. Each add, edit, move, kill or
 * remove answers with a result and the report to send at once, if any. Repeats are returned later
 * by due() as their times come, measured on the fake clock the book reads. Book sets that clock to
 * a number of seconds after 09:00:00 on the 14th before each scripted step, and then checks what
 * the step sent and the reason it was refused.
 */
#include "core/objects/own_objects.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

enum class Op { Add, Edit, Move, Kill, Remove, Due };

// sends lists the reports expected from the step, and error is the expected refusal, which stays
// empty when the step succeeds.
struct Step {
    long long at; // seconds after 09:00:00 UTC on the 14th
    Op op;
    std::string name;
    std::vector<std::string> sends;
    std::string error{};
};

// "AID" is the only name placed as an item. Every other name becomes an object at CP3's position
// with the default symbol.
ObjectReport placed(const std::string& name) {
    ObjectReport r;
    r.name = name;
    if (name == "AID") {
        r.kind = ObjectKind::Item;
        r.latitude = -12.75;
        r.longitude = -77.5;
        r.symbol = "/+";
    } else {
        r.latitude = 49.058333;
        r.longitude = -72.029167;
    }
    return r;
}

class Book {
public:
    // objects is built from clock in this initializer, which works because clock is declared
    // before objects, and members are initialized in declaration order.
    explicit Book(long long regularSeconds = kObjectRegularSecondsDefault)
        : objects(clock, regularSeconds) {}

    // The hours are added to 09 and the remainder is split into minutes and seconds. For example,
    // 5000 s gives 1 hour, then 1400 s left, which is 23 min 20 s, so the clock shows 10:23:20.
    void at(long long seconds) {
        clock.time = {2026, 12, 14, 9, 0, 0};
        clock.time.hour += static_cast<int>(seconds / 3600);
        clock.time.minute = static_cast<int>(seconds % 3600 / 60);
        clock.time.second = static_cast<int>(seconds % 60);
    }

    // What the step sends, and the reason it was refused (empty when done).
    std::pair<std::vector<std::string>, std::string> run(const Step& step) {
        at(step.at);
        if (step.op == Op::Due) {
            return {objects.due(), ""};
        }
        // Only a Due step can yield several reports. Every other operation yields at most the one
        // report in its answer.
        const ObjectAnswer answer = apply(step);
        std::vector<std::string> sends;
        if (!answer.send.empty()) {
            sends.push_back(answer.send);
        }
        return {sends, answer.result.error};
    }

    testing::FakeClock clock;
    OwnObjects objects;

private:
    ObjectAnswer apply(const Step& step) {
        // edited is built for every step but used only by Edit. It keeps the name and kind, and
        // changes only the comment.
        ObjectReport edited = placed(step.name);
        switch (step.op) {
        case Op::Add:
            return objects.add(placed(step.name));
        case Op::Edit:
            edited.comment = "closed at 5";
            return objects.edit(step.name, edited);
        case Op::Move:
            return objects.move(step.name, 50.0, -1.0);
        case Op::Kill:
            return objects.kill(step.name);
        // Due steps have already returned in run, so the default branch stands for Remove alone.
        default:
            return objects.remove(step.name);
        }
    }
};

const std::string kCp3 = "4903.50N/07201.75W$";
const std::string kMoved = "5000.00N/00100.00W$";
const std::string kAid = "1245.00S/07730.00W+";

using Script = std::vector<Step>;
class Scripted : public ::testing::TestWithParam<Script> {};

TEST_P(Scripted, AnswersAndRepeatsTheseReports) {
    Book book;
    for (const Step& step : GetParam()) {
        const auto [sends, error] = book.run(step);
        EXPECT_EQ(sends, step.sends) << "at " << step.at;
        EXPECT_EQ(error, step.error) << "at " << step.at;
    }
}

// The first script expects a repeat 30 s after placing. The move at 60 sends at once and restarts
// the decay, so the next repeat comes at 90. The edit at 95 restarts it again, giving a repeat at
// 125 stamped 140902z, because each stamp follows the time of sending. The kill at 130 sends at
// once and then repeats at 160, 220 and 340, which is 30, 60 and 120 s later, and nothing is sent
// after that. The second script shows a removed item's kill repeating from the time of removal
// even though its name is already free. The third script shows refused steps leaving the schedule
// untouched.
INSTANTIATE_TEST_SUITE_P(
    OwnObjectsBook, Scripted,
    ::testing::Values(
        // placed, repeated, moved (the decay starts again), edited, killed
        Script{{0, Op::Add, "CP3", {";CP3      *140900z" + kCp3}},
               {29, Op::Due, "", {}},
               {30, Op::Due, "", {";CP3      *140900z" + kCp3}},
               {60, Op::Move, "CP3", {";CP3      *140901z" + kMoved}},
               {89, Op::Due, "", {}},
               {90, Op::Due, "", {";CP3      *140901z" + kMoved}},
               {95, Op::Edit, "CP3", {";CP3      *140901z" + kCp3 + "closed at 5"}},
               {124, Op::Due, "", {}},
               {125, Op::Due, "", {";CP3      *140902z" + kCp3 + "closed at 5"}},
               {130, Op::Kill, "CP3", {";CP3      _140902z" + kCp3 + "closed at 5"}},
               {160, Op::Due, "", {";CP3      _140902z" + kCp3 + "closed at 5"}},
               {220, Op::Due, "", {";CP3      _140903z" + kCp3 + "closed at 5"}},
               {340, Op::Due, "", {";CP3      _140905z" + kCp3 + "closed at 5"}},
               {5000, Op::Due, "", {}},
               {5001, Op::Kill, "CP3", {}, "\"CP3\" is killed already"},
               {5002, Op::Move, "CP3", {}, "\"CP3\" is killed"}},
        // a live item deleted is killed first, and its kill repeated though it is gone
        Script{{0, Op::Add, "AID", {")AID!" + kAid}},
               {10, Op::Remove, "AID", {")AID_" + kAid}},
               {11, Op::Kill, "AID", {}, "there is no own object named \"AID\""},
               {40, Op::Due, "", {")AID_" + kAid}},
               {100, Op::Due, "", {")AID_" + kAid}},
               {220, Op::Due, "", {")AID_" + kAid}},
               {5000, Op::Due, "", {}},
               // the name is free again
               {5001, Op::Add, "AID", {")AID!" + kAid}}},
        // refusals change nothing
        Script{{0, Op::Add, "CP3", {";CP3      *140900z" + kCp3}},
               {1, Op::Add, "CP3", {}, "there is already an own object named \"CP3\""},
               {2, Op::Move, "CP4", {}, "there is no own object named \"CP4\""},
               {3, Op::Remove, "CP4", {}, "there is no own object named \"CP4\""},
               {30, Op::Due, "", {";CP3      *140900z" + kCp3}}}));

TEST(OwnObjectsBook, RefusesAReportItCannotSendAndARename) {
    Book book;
    ObjectReport bad = placed("CP3");
    bad.latitude = 91;
    // add refuses a report with the same reason checkObjectReport gives, and it also refuses one
    // that starts out killed.
    EXPECT_EQ(book.objects.add(bad).result.error,
              "the latitude lies between 90 degrees south and north");
    bad = placed("CP3");
    bad.live = false;
    EXPECT_EQ(book.objects.add(bad).result.error, "a new object is live");
    ASSERT_TRUE(book.objects.add(placed("CP3")).result.ok);
    EXPECT_EQ(book.objects.edit("CP3", placed("CP4")).result.error,
              "another name or kind is another object: kill this one, place a new one");
    // An edit that changes nothing succeeds but sends nothing, and nothing is due straight after
    // it.
    const ObjectAnswer same = book.objects.edit("CP3", placed("CP3"));
    EXPECT_TRUE(same.result.ok);
    EXPECT_EQ(same.send, "");
    EXPECT_TRUE(book.objects.due().empty());
}

TEST(OwnObjectsBook, ListsEachWithItsLastAndNextSending) {
    Book book;
    // Times in the listing are seconds since the epoch, so they are compared against this start
    // time.
    const long long start = secondsSinceEpoch({2026, 12, 14, 9, 0, 0});
    book.at(0);
    ASSERT_TRUE(book.objects.add(placed("CP3")).result.ok);
    book.at(20);
    ASSERT_TRUE(book.objects.add(placed("AID")).result.ok);
    // AID is added and killed at second 20, so its next sending falls 30 s later, at start + 50.
    ASSERT_TRUE(book.objects.kill("AID").result.ok);
    const std::vector<OwnObject> listed = book.objects.objects();
    ASSERT_EQ(listed.size(), 2u);
    // In this case the listing keeps the order of adding, since AID would come before CP3
    // alphabetically. earliestSend is the smaller of the two next sendings.
    EXPECT_EQ(listed[0].report.name, "CP3");
    EXPECT_EQ(listed[0].lastSent, start);
    EXPECT_EQ(listed[0].nextSend, start + 30);
    EXPECT_TRUE(listed[1].report.kind == ObjectKind::Item && !listed[1].report.live);
    EXPECT_EQ(listed[1].nextSend, start + 50);
    EXPECT_EQ(book.objects.nextSend("AID"), start + 50);
    EXPECT_EQ(book.objects.earliestSend(), start + 30);
}

TEST(OwnObjectsBook, WithNoRegularRateSendsOnChangesOnly) {
    // A regular rate of 0 sends a report only when it changes. After the single sending on add
    // there is no next sending, and nothing is due even 4000 s later.
    Book book(0);
    ASSERT_EQ(book.run({0, Op::Add, "CP3", {}}).first.size(), 1u);
    EXPECT_EQ(book.objects.nextSend("CP3"), std::nullopt);
    book.at(4000);
    EXPECT_TRUE(book.objects.due().empty());
}

} // namespace
} // namespace velmora

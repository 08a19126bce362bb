// Scriptable stand-ins for the core's outside interfaces, shared by the tests.
#pragma once

#include "core/app/address_rules.h"
#include "core/app/agw_sender.h"
#include "core/app/clock.h"
#include "core/app/error_log.h"
#include "core/app/prompt.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace velmora::testing {

class FakeClock : public Clock {
public:
    LocalDateTime time{2026, 12, 12, 14, 3, 22};
    std::optional<LocalDateTime> utc; // unset: UTC reads as the local time
    LocalDateTime now() const override { return time; }
    LocalDateTime utcNow() const override { return utc.value_or(time); }
};

class RecordingErrorLog : public ErrorLog {
public:
    std::vector<std::string> records;
    void append(const std::string& record) override { records.push_back(record); }
};

class RecordingSender : public AgwSender {
public:
    std::vector<std::string> sent;
    bool accept = true; // false: every send fails, as with the link closed
    bool SendAGW(const std::string& strData) override {
        if (accept) {
            sent.push_back(strData);
        }
        return accept;
    }
};

// Records every notice and answers questions from queues (Yes and an empty input when the
// queues run dry).
class ScriptedPrompt : public Prompt {
public:
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> yesNoAnswers;
    std::deque<std::optional<std::string>> textAnswers;

    void showMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> notices;
    void showNotice(const std::string& text) override { notices.push_back(text); }
    std::vector<std::string> yesNoTitles;

    bool askYesNo(const std::string& text, const std::string& title) override {
        questions.push_back(text);
        yesNoTitles.push_back(title);
        return pop(yesNoAnswers, true);
    }
    std::vector<std::string> textsProposed; // the text each askText offered
    std::optional<std::string> askText(const std::string& text, const std::string&,
                                       const std::string& initial) override {
        questions.push_back(text);
        textsProposed.push_back(initial);
        return pop(textAnswers, std::optional<std::string>{});
    }
    // Unless scripted, the first start is answered as a user who takes what is proposed and
    // types the callsign the program used to write without asking.
    std::vector<FirstStartAnswers> firstStartProposals;
    std::deque<std::optional<FirstStartAnswers>> firstStartAnswers;
    std::optional<FirstStartAnswers> askFirstStart(const FirstStartAnswers& proposed) override {
        firstStartProposals.push_back(proposed);
        FirstStartAnswers taken = proposed;
        if (!isStationCallsign(taken.callsign)) {
            taken.callsign = "NOCALL-9";
        }
        return pop(firstStartAnswers, std::optional<FirstStartAnswers>{taken});
    }

private:
    template <typename T> static T pop(std::deque<T>& queue, T fallback) {
        if (queue.empty()) {
            return fallback;
        }
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

} // namespace velmora::testing

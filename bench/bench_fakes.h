// Stand-ins for the program's outside interfaces in benchmarks: nothing is shown, asked or sent.
#pragma once

#include "core/app/agw_sender.h"
#include "core/app/prompt.h"

#include <optional>
#include <string>
#include <utility>

namespace velmora {

class DiscardingSender : public AgwSender {
public:
    bool SendAGW(const std::string&) override { return true; }
};

// Shows nothing, answers Yes, and gives `answer` to every question that asks for a text.
class QuietPrompt : public Prompt {
public:
    explicit QuietPrompt(std::optional<std::string> answer = std::nullopt)
        : answer_(std::move(answer)) {}
    void showMessage(const std::string&) override {}
    void showNotice(const std::string&) override {}
    bool askYesNo(const std::string&, const std::string&) override { return true; }
    std::optional<std::string> askText(const std::string&, const std::string&,
                                       const std::string&) override {
        return answer_;
    }
    // Benchmarks start in a home with a configuration file; one without is not answered.
    std::optional<FirstStartAnswers> askFirstStart(const FirstStartAnswers&) override {
        return std::nullopt;
    }

private:
    std::optional<std::string> answer_;
};

} // namespace velmora

// Where reception hands the acks and rejects addressed to the own callsign.
#pragma once

#include <string_view>

namespace velmora {

class MessageAnswerListener {
public:
    virtual ~MessageAnswerListener() = default;
    // `text` begins with "ack" or "rej" (any case); `from` and `addressee` as decoded, blanks
    // and all.
    virtual void answerReceived(std::string_view from, std::string_view addressee,
                                std::string_view text) = 0;
};

} // namespace velmora

// The error log of the reception path.
#include "core/app/error_log.h"

#include "core/app/file_names.h"

#include <fstream>

namespace velmora {

std::filesystem::path errorLogFile(const std::filesystem::path& appDir) {
    return findFileNoCase(appDir, kErrorLogFileName).value_or(appDir / kErrorLogFileName);
}

std::string formatErrorRecord(std::string_view description, ErrorSource source,
                              std::string_view data) {
    std::string record = "\"";
    record += description;
    record += source == ErrorSource::Decoder ? " error decodeRX:" : " error:";
    record += data;
    record += "\"\r\n";
    return record;
}

void FileErrorLog::append(const std::string& record) {
    // A log that cannot be written must not stop reception: the record is dropped.
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out.write(record.data(), static_cast<std::streamsize>(record.size()));
}

} // namespace velmora

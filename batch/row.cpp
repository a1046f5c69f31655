#include "batch/row.h"

#include "batch/trajectory.h"
#include "runtime/failure.h"
#include "runtime/utf.h"
#include "sim/start.h"

namespace batch {

RowInput DefaultRow(long number) {
    RowInput row;
    row.number = number;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        row.texts[i] = kFields[i].defaultText;
    return row;
}

std::string OutputHeader(const RowSettings& settings) {
    std::string header;
    for (const std::size_t field : settings.inputColumns) {
        header += kFields[field].name;
        header += '\t';
    }
    for (const ResultDescription& result : kResults) {
        header += result.name;
        header += '\t';
    }
    header += "Error\n";
    return header;
}

RowOutput RunRow(const RowInput& row, const RowSettings& settings, Spool trajectory) {
    FieldTexts fields;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        fields[i] = row.texts[i];

    std::array<std::u16string, kResultCount> labels;
    labels.fill(std::u16string(kResultStartText));
    const auto write = [&labels](ResultLabel label, double, std::u16string_view text) {
        labels[Index(label)] = text;
    };
    std::u16string error;
    if (settings.trajectory) {
        TrajectoryRecorder recorder(trajectory, row.number, settings.every, settings.separator);
        try {
            RunStart(fields, write, recorder);
        } catch (...) {
            error = RecoverFromFailure(std::current_exception());
        }
        recorder.Finish();
    } else {
        try {
            RunStart(fields, write);
        } catch (...) {
            error = RecoverFromFailure(std::current_exception());
        }
    }

    RowOutput output{{}, std::move(trajectory)};
    std::string& line = output.line;
    for (const std::size_t field : settings.inputColumns) {
        line += ToUtf8(row.texts[field]);
        line += '\t';
    }
    for (const std::u16string& label : labels) {
        line += ToUtf8(label);
        line += '\t';
    }
    line += ToUtf8(error);
    line += '\n';
    return output;
}

} // namespace batch

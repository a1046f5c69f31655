/*
 * Runs each table row through the real form as a user would. FormState reads the start-up texts of
 * the ten fields and seven result labels when it is built, and Reset puts them back before each
 * row, so no row sees another's inputs or results. BoxRecorder swaps in its own message-box
 * function for the whole of ProcessTable, so an error box's text is kept and added to that row's
 * line instead of being shown. ProcessTable writes the output header, parses the table header,
 * then for each row resets, types, presses Start and writes the results.
 */
#include "batch/runner.h"

#include "batch/table.h"
#include "toolkit/messagebox.h"
#include "ui/Unit1.h"

#include <array>
#include <utility>

namespace batch {

namespace {

// The start-up texts of the form, restored before every row so that rows are independent.
class FormState {
  public:
    // Must be built while the form still shows its start-up texts. The labels are listed in the
    // order of kOutputHeader: Label11, Label8, Label9, Label14, Label20, Label22, Label24.
    explicit FormState(TForm1& form)
        : form_(form), fields_{form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5,
                               form.Edit6, form.Edit7, form.Edit8, form.Edit9, form.Edit10},
          results_{form.Label11, form.Label8,  form.Label9, form.Label14,
                   form.Label20, form.Label22, form.Label24} {
        for (std::size_t i = 0; i < fields_.size(); ++i)
            fieldDefaults_[i] = fields_[i]->text();
        for (std::size_t i = 0; i < results_.size(); ++i)
            resultDefaults_[i] = results_[i]->text();
    }

    void Reset() {
        for (std::size_t i = 0; i < fields_.size(); ++i)
            fields_[i]->setText(fieldDefaults_[i]);
        for (std::size_t i = 0; i < results_.size(); ++i)
            results_[i]->setText(resultDefaults_[i]);
    }

    // Field numbers start at 1, so field 1 goes to Edit1 at index 0. The number is not
    // range-checked here.
    void Type(int fieldNumber, const std::string& text) {
        fields_[static_cast<std::size_t>(fieldNumber - 1)]->setText(QString::fromStdString(text));
    }

    // The results are read as soon as click returns, so Start's work has to be done by then.
    void PressStart() { form_.Button1->click(); }

    // The seven result texts, each followed by a tab, in the order of the output header.
    std::string Results() const {
        // Each label is followed by a tab, so the error box text from Take lands in the Error
        // column; with no box, that column is empty.
        std::string line;
        for (const TLabel* label : results_) {
            line += label->text().toStdString();
            line += '\t';
        }
        return line;
    }

  private:
    TForm1& form_;
    std::array<TEdit*, kFieldCount> fields_;
    std::array<TLabel*, 7> results_;
    std::array<QString, kFieldCount> fieldDefaults_;
    std::array<QString, 7> resultDefaults_;
};

// Records the error box's text instead of showing it, for as long as it lives.
class BoxRecorder {
  public:
    // The lambda keeps this, which is why copying is deleted: a copy would leave the installed
    // function pointing at the original. The destructor puts back whatever function was there
    // before.
    BoxRecorder()
        : previous_(SetMessageBoxFunction([this](const QString& text, const QString&, unsigned) {
              text_ = text.toStdString();
          })) {}
    ~BoxRecorder() { SetMessageBoxFunction(previous_); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    // Emptying the text on each take keeps one row's box text from showing up again on later rows.
    std::string Take() { return std::exchange(text_, {}); }

  private:
    std::string text_;
    MessageBoxFunction previous_;
};

} // namespace

int ProcessTable(TForm1& form, std::istream& input, const LineWriter& write,
                 std::string& diagnostic) {
    FormState state(form);
    BoxRecorder box;
    // The header is written before anything is read, so even empty input gives the header line.
    write(kOutputHeader);

    std::string line;
    // Input with no lines at all counts as success, with no rows.
    if (!std::getline(input, line))
        return 0;
    const HeaderResult header = ParseHeader(WithoutCarriageReturn(line));
    if (!header.header) {
        diagnostic = "line 1: " + header.error;
        return kExitMalformedInput;
    }
    for (long lineNumber = 2; std::getline(input, line); ++lineNumber) {
        const RowResult row = SplitRow(WithoutCarriageReturn(line), *header.header);
        if (!row.texts) {
            diagnostic = "line " + std::to_string(lineNumber) + ": " + row.error;
            // A malformed row stops the run; the lines of the rows before it have already been
            // written.
            return kExitMalformedInput;
        }
        state.Reset();
        for (std::size_t i = 0; i < row.texts->size(); ++i)
            state.Type(header.header->fields[i], (*row.texts)[i]);
        state.PressStart();
        write(state.Results() + box.Take());
    }
    // bad() means a real read failure. Reaching the end of the input only stops getline and is not
    // an error.
    if (input.bad()) {
        diagnostic = "reading the input failed";
        return kExitUnreadable;
    }
    return 0;
}

} // namespace batch

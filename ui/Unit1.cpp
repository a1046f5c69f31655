#include "ui/Unit1.h"

#include "numtext/numtext.h"
#include "runtime/extended.h"
#include "sim/flight.h"
#include "sim/launch.h"

TForm1* Form1 = nullptr;

namespace {

// A field's text as a number, stored as a double at once.
double Read(const TEdit* field) {
    return Store(ParseNumberText(field->text().toStdU16String()));
}

void Write(TLabel* label, const std::u16string& text) {
    label->setText(QString::fromStdU16String(text));
}

} // namespace

TForm1::TForm1(QWidget* owner) : TForm(owner) {
    setupUi(ClientArea());
    FinishLoading();
    Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };
}

// The order of reads and writes is what the user sees when a field fails: every field before
// the failing one has been read, and only the labels of completed phases have been written.
void TForm1::Button1Click(TObject* /*Sender*/) {
    LaunchInput launchInput{};
    launchInput.pressureBar = Read(Edit4);
    launchInput.chamberVolumeLitre = Read(Edit1);
    launchInput.tubeLengthCm = Read(Edit2);
    launchInput.tubeDiameterCm = Read(Edit3);
    launchInput.massGram = Read(Edit5);
    launchInput.kappa = Read(Edit9);
    launchInput.gravity = Read(Edit10);
    const LaunchResult launch = ComputeLaunch(launchInput);
    Write(Label11, FormatFixed(launch.tubeVolume, 10, 8));
    Write(Label8, FormatFixed(launch.energy, 10, 2));
    Write(Label9, FormatFixed(launch.launchSpeed, 10, 2));

    FlightInput flightInput{};
    flightInput.airDensity = Read(Edit6);
    flightInput.dragCoefficient = Read(Edit7);
    flightInput.rocketDiameterCm = Read(Edit8);
    Flight flight(launch, flightInput);
    flight.Ascend();
    Write(Label14, FormatFixed(flight.ClimbHeight(), 10, 2));
    Write(Label20, FormatGeneral(flight.ClimbTime()));
    flight.Descend();
    Write(Label22, FormatFixed(flight.FlightTime(), 10, 2));
    Write(Label24, FormatFixed(flight.ImpactSpeed(), 10, 2));
}

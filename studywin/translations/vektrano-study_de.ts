<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>BestValueDialog</name>
    <message>
        <source>Best value</source>
        <translation>Bester Wert</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Largest</source>
        <translation>Größter</translation>
    </message>
    <message>
        <source>Smallest</source>
        <translation>Kleinster</translation>
    </message>
    <message>
        <source>Goal</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>&amp;Field:</source>
        <translation>&amp;Feld:</translation>
    </message>
    <message>
        <source>&amp;Result:</source>
        <translation>&amp;Ergebnis:</translation>
    </message>
    <message>
        <source>&amp;Goal:</source>
        <translation>&amp;Ziel:</translation>
    </message>
</context>
<context>
    <name>Clipboard</name>
    <message>
        <source>The pasted table cannot be read: %1</source>
        <translation>Die eingefügte Tabelle kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Paste rows</source>
        <translation>Zeilen einfügen</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Clear cells</source>
        <translation>Zellen leeren</translation>
    </message>
</context>
<context>
    <name>ColumnMenu</name>
    <message>
        <source>Show all columns</source>
        <translation>Alle Spalten zeigen</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 geöffnet</translation>
    </message>
    <message>
        <source>1 row: the results in the file differ from the recomputed ones</source>
        <translation>1 Zeile: die Ergebnisse in der Datei weichen von den neu berechneten ab</translation>
    </message>
    <message>
        <source>%1 rows: the results in the file differ from the recomputed ones</source>
        <translation>%1 Zeilen: die Ergebnisse in der Datei weichen von den neu berechneten ab</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>Some rows are still being computed; export the results when they are done.</source>
        <translation>Einige Zeilen werden noch berechnet; exportieren Sie die Ergebnisse, wenn sie fertig sind.</translation>
    </message>
    <message>
        <source>Cannot export to %1: %2</source>
        <translation>Export nach %1 nicht möglich: %2</translation>
    </message>
    <message>
        <source>Exported %1</source>
        <translation>%1 exportiert</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>Open table</source>
        <translation>Tabelle öffnen</translation>
    </message>
    <message>
        <source>Tab-separated tables (*.tsv *.txt);;All files (*)</source>
        <translation>Tabulatorgetrennte Tabellen (*.tsv *.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Save table</source>
        <translation>Tabelle speichern</translation>
    </message>
    <message>
        <source>launches.tsv</source>
        <translation>starts.tsv</translation>
    </message>
    <message>
        <source>Tab-separated tables (*.tsv);;All files (*)</source>
        <translation>Tabulatorgetrennte Tabellen (*.tsv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Export results</source>
        <translation>Ergebnisse exportieren</translation>
    </message>
    <message>
        <source>results.tsv</source>
        <translation>ergebnisse.tsv</translation>
    </message>
    <message>
        <source>Save chart</source>
        <translation>Diagramm speichern</translation>
    </message>
    <message>
        <source>chart.png</source>
        <translation>diagramm.png</translation>
    </message>
    <message>
        <source>PNG picture (*.png);;SVG drawing (*.svg)</source>
        <translation>PNG-Bild (*.png);;SVG-Zeichnung (*.svg)</translation>
    </message>
    <message>
        <source>Load measurement</source>
        <translation>Messung laden</translation>
    </message>
    <message>
        <source>Measured flights (*.csv *.tsv *.txt);;All files (*)</source>
        <translation>Gemessene Flüge (*.csv *.tsv *.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Vektrano Studie</source>
        <translation>Vektrano Studie</translation>
    </message>
    <message>
        <source>The table has unsaved changes. Save them?</source>
        <translation>Die Tabelle hat ungespeicherte Änderungen. Speichern?</translation>
    </message>
    <message>
        <source>The numbers in %1 are written with “%2” as the decimal separator; this window reads “%3”, as the language setting has it.</source>
        <translation>Die Zahlen in %1 sind mit „%2“ als Dezimaltrennzeichen geschrieben; dieses Fenster liest „%3“, wie es die Spracheinstellung vorgibt.</translation>
    </message>
    <message>
        <source>Read them with “%1”? They are then shown and saved with “%2”.</source>
        <translation>Mit „%1“ lesen? Sie werden dann mit „%2“ angezeigt und gespeichert.</translation>
    </message>
    <message>
        <source>Read with “%1”</source>
        <translation>Mit „%1“ lesen</translation>
    </message>
    <message>
        <source>Open as it is</source>
        <translation>Unverändert öffnen</translation>
    </message>
</context>
<context>
    <name>FitDialog</name>
    <message>
        <source>Fit</source>
        <translation>Anpassen</translation>
    </message>
    <message>
        <source>Searches each range for the value whose heights come nearest the %1 measured points (least squares).</source>
        <translation>Sucht in jedem Bereich den Wert, dessen Höhen den %1 gemessenen Punkten am nächsten kommen (kleinste Quadrate).</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>&amp;Field:</source>
        <translation>&amp;Feld:</translation>
    </message>
    <message>
        <source>F&amp;rom:</source>
        <translation>&amp;Von:</translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation>&amp;Bis:</translation>
    </message>
    <message>
        <source>Fitted field</source>
        <translation>Angepasstes Feld</translation>
    </message>
    <message>
        <source>Fit a &amp;second field</source>
        <translation>Ein &amp;zweites Feld anpassen</translation>
    </message>
    <message>
        <source>Fit a second field</source>
        <translation>Ein zweites Feld anpassen</translation>
    </message>
    <message>
        <source>Second field</source>
        <translation>Zweites Feld</translation>
    </message>
    <message>
        <source>%1 is fitted twice.</source>
        <translation>%1 wird zweimal angepasst.</translation>
    </message>
</context>
<context>
    <name>FitPanel</name>
    <message>
        <source>The measured flight has too few points for this fit. No row was added.</source>
        <translation>Der gemessene Flug hat zu wenige Punkte für diese Anpassung. Es wurde keine Zeile hinzugefügt.</translation>
    </message>
    <message>
        <source>The best time offset lies on the end of its window: check the log&apos;s clock and units. No row was added.</source>
        <translation>Der beste Zeitversatz liegt am Ende seines Fensters: Prüfen Sie Uhr und Einheiten der Messung. Es wurde keine Zeile hinzugefügt.</translation>
    </message>
    <message>
        <source>The log does not depend on %1: the model&apos;s heights at its times do not change with it. No row was added.</source>
        <translation>Die Messung hängt nicht von %1 ab: Die Höhen des Modells zu ihren Zeiten ändern sich damit nicht. Es wurde keine Zeile hinzugefügt.</translation>
    </message>
    <message>
        <source>The log cannot tell %1 and %2 apart: fit one of them. No row was added.</source>
        <translation>Die Messung kann %1 und %2 nicht unterscheiden: Passen Sie nur eines davon an. Es wurde keine Zeile hinzugefügt.</translation>
    </message>
    <message>
        <source>the time offset</source>
        <translation>Zeitversatz</translation>
    </message>
    <message>
        <source>Time offset = %1 s (95% interval %2 to %3 s)</source>
        <translation>Zeitversatz = %1 s (95-%-Intervall %2 bis %3 s)</translation>
    </message>
    <message>
        <source>%1 of them down-weighted as outliers</source>
        <translation>%1 davon als Ausreißer geringer gewichtet</translation>
    </message>
    <message>
        <source>The best %1 lies on the end of its range, %2 to %3: widen the range. No row was added.</source>
        <translation>Der beste Wert von %1 liegt am Ende seines Bereichs, %2 bis %3: Erweitern Sie den Bereich. Es wurde keine Zeile hinzugefügt.</translation>
    </message>
    <message>
        <source>The fit does not converge. No row was added.</source>
        <translation>Die Anpassung konvergiert nicht. Es wurde keine Zeile hinzugefügt.</translation>
    </message>
    <message>
        <source>The run at %1 fails inside the range: %2</source>
        <translation>Der Lauf bei %1 scheitert innerhalb des Bereichs: %2</translation>
    </message>
    <message>
        <source>Fit from row %1, added as row %2:</source>
        <translation>Anpassung ausgehend von Zeile %1, hinzugefügt als Zeile %2:</translation>
    </message>
    <message>
        <source>%1 = %2 (its interval cannot be told from these points)</source>
        <translation>%1 = %2 (sein Intervall lässt sich aus diesen Punkten nicht bestimmen)</translation>
    </message>
    <message>
        <source>%1 = %2 (95% interval %3 to %4)</source>
        <translation>%1 = %2 (95-%-Intervall %3 bis %4)</translation>
    </message>
    <message>
        <source>Residuals: RMS %1 m, largest %2 m</source>
        <translation>Residuen: RMS %1 m, größtes %2 m</translation>
    </message>
    <message>
        <source>%1 points used</source>
        <translation>%1 Punkte verwendet</translation>
    </message>
    <message>
        <source>Residual in m</source>
        <translation>Residuum in m</translation>
    </message>
    <message>
        <source>Measured − model</source>
        <translation>Messung − Modell</translation>
    </message>
    <message>
        <source>Fit to the measurement</source>
        <translation>Anpassung an die Messung</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Anpassung</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close the fit</source>
        <translation>Anpassung schließen</translation>
    </message>
    <message>
        <source>Residuals</source>
        <translation>Residuen</translation>
    </message>
</context>
<context>
    <name>FlightView</name>
    <message>
        <source>Add a series (Study ▸ Series) to chart a result over a field.</source>
        <translation>Fügen Sie eine Reihe hinzu (Studie ▸ Reihe), um ein Ergebnis über einem Feld zu zeichnen.</translation>
    </message>
    <message>
        <source>Height over time</source>
        <translation>Höhe über der Zeit</translation>
    </message>
    <message>
        <source>Speed over time</source>
        <translation>Geschwindigkeit über der Zeit</translation>
    </message>
    <message>
        <source>Height over distance</source>
        <translation>Höhe über der Weite</translation>
    </message>
    <message>
        <source>%1 over %2</source>
        <translation>%1 über %2</translation>
    </message>
    <message>
        <source>Series result</source>
        <translation>Ergebnis der Reihe</translation>
    </message>
</context>
<context>
    <name>LaunchTableModel</name>
    <message>
        <source>Edit %1 in row %2</source>
        <translation>%1 in Zeile %2 ändern</translation>
    </message>
    <message>
        <source>Delete rows</source>
        <translation>Zeilen löschen</translation>
    </message>
    <message>
        <source>Move row</source>
        <translation>Zeile verschieben</translation>
    </message>
    <message>
        <source>Computing…</source>
        <translation>Wird berechnet …</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Row %1, failed</source>
        <translation>Zeile %1, fehlgeschlagen</translation>
    </message>
    <message>
        <source>Add the angled-flight columns</source>
        <translation>Spalten für den Winkelflug hinzufügen</translation>
    </message>
</context>
<context>
    <name>LaunchView</name>
    <message>
        <source>Launches</source>
        <translation>Starts</translation>
    </message>
    <message>
        <source>Copied 1 row</source>
        <translation>1 Zeile kopiert</translation>
    </message>
    <message>
        <source>Copied %1 rows</source>
        <translation>%1 Zeilen kopiert</translation>
    </message>
    <message>
        <source>Pasted 1 row</source>
        <translation>1 Zeile eingefügt</translation>
    </message>
    <message>
        <source>Pasted %1 rows</source>
        <translation>%1 Zeilen eingefügt</translation>
    </message>
    <message>
        <source>Add row</source>
        <translation>Zeile hinzufügen</translation>
    </message>
    <message>
        <source>Duplicate rows</source>
        <translation>Zeilen duplizieren</translation>
    </message>
    <message>
        <source>Delete rows</source>
        <translation>Zeilen löschen</translation>
    </message>
</context>
<context>
    <name>MeasuredDialog</name>
    <message>
        <source>Load measurement %1</source>
        <translation>Messung laden: %1</translation>
    </message>
    <message>
        <source>Load measurement</source>
        <translation>Messung laden</translation>
    </message>
    <message>
        <source>The file&apos;s first lines</source>
        <translation>Die ersten Zeilen der Datei</translation>
    </message>
    <message>
        <source>by its name</source>
        <translation>nach ihrem Namen</translation>
    </message>
    <message>
        <source>Time column</source>
        <translation>Zeitspalte</translation>
    </message>
    <message>
        <source>Height column</source>
        <translation>Höhenspalte</translation>
    </message>
    <message>
        <source>as the file says</source>
        <translation>wie die Datei sagt</translation>
    </message>
    <message>
        <source>Time unit</source>
        <translation>Zeiteinheit</translation>
    </message>
    <message>
        <source>Height unit</source>
        <translation>Höheneinheit</translation>
    </message>
    <message>
        <source>the file&apos;s times</source>
        <translation>die Zeiten der Datei</translation>
    </message>
    <message>
        <source>Rate in Hz</source>
        <translation>Rate in Hz</translation>
    </message>
    <message>
        <source>&amp;Time column (name or number):</source>
        <translation>&amp;Zeitspalte (Name oder Nummer):</translation>
    </message>
    <message>
        <source>&amp;Height column (name or number):</source>
        <translation>&amp;Höhenspalte (Name oder Nummer):</translation>
    </message>
    <message>
        <source>Time &amp;unit:</source>
        <translation>Zeit&amp;einheit:</translation>
    </message>
    <message>
        <source>Height u&amp;nit:</source>
        <translation>Höhene&amp;inheit:</translation>
    </message>
    <message>
        <source>&amp;Rate in Hz (no time column):</source>
        <translation>&amp;Rate in Hz (ohne Zeitspalte):</translation>
    </message>
    <message>
        <source>What was read</source>
        <translation>Was gelesen wurde</translation>
    </message>
    <message>
        <source>The log&apos;s points</source>
        <translation>Die Punkte der Messung</translation>
    </message>
    <message>
        <source>Flight (fitted)</source>
        <translation>Flug (angepasst)</translation>
    </message>
    <message>
        <source>Pad and ground (drawn only)</source>
        <translation>Rampe und Boden (nur gezeichnet)</translation>
    </message>
    <message>
        <source>Cannot load the measurement %1: %2</source>
        <translation>Die Messung %1 kann nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>Rate: “%1” is not a number of points a second above 0.</source>
        <translation>Rate: „%1“ ist keine Zahl von Punkten je Sekunde über 0.</translation>
    </message>
    <message>
        <source>A rate is for a file without a time column: give the one or the other.</source>
        <translation>Eine Rate gilt für eine Datei ohne Zeitspalte: Geben Sie das eine oder das andere an.</translation>
    </message>
</context>
<context>
    <name>MeasuredFile</name>
    <message>
        <source>line %1: unknown unit %2 of the time (s or ms)</source>
        <translation>Zeile %1: unbekannte Einheit %2 der Zeit (s oder ms)</translation>
    </message>
    <message>
        <source>line %1: unknown unit %2 of the height (m or ft)</source>
        <translation>Zeile %1: unbekannte Einheit %2 der Höhe (m oder ft)</translation>
    </message>
    <message>
        <source>line %1: the file says nowhere in which unit the height (%2) is</source>
        <translation>Zeile %1: Die Datei sagt nirgends, in welcher Einheit die Höhe (%2) angegeben ist</translation>
    </message>
    <message>
        <source>line %1: %2 is not a time</source>
        <translation>Zeile %1: %2 ist keine Zeit</translation>
    </message>
    <message>
        <source>line %1: %2 is not a height</source>
        <translation>Zeile %1: %2 ist keine Höhe</translation>
    </message>
    <message>
        <source>line %1: the time %2 is not after the line before&apos;s</source>
        <translation>Zeile %1: Die Zeit %2 liegt nicht nach der der Zeile davor</translation>
    </message>
    <message>
        <source>line %1: %2 points, a fit needs %3</source>
        <translation>Zeile %1: %2 Punkte, eine Anpassung braucht %3</translation>
    </message>
    <message>
        <source>line %1: the height never rises above the pad&apos;s noise: no flight</source>
        <translation>Zeile %1: Die Höhe steigt nie über das Rauschen der Startrampe: kein Flug</translation>
    </message>
    <message>
        <source>columns separated by tabs</source>
        <translation>Spalten durch Tabulatoren getrennt</translation>
    </message>
    <message>
        <source>columns separated by “%1”</source>
        <translation>Spalten durch „%1“ getrennt</translation>
    </message>
    <message>
        <source>time in %1, height in %2</source>
        <translation>Zeit in %1, Höhe in %2</translation>
    </message>
    <message>
        <source>no pad</source>
        <translation>keine Rampe</translation>
    </message>
    <message>
        <source>landing at line %1</source>
        <translation>Landung bei Zeile %1</translation>
    </message>
    <message>
        <source>no landing</source>
        <translation>keine Landung</translation>
    </message>
    <message>
        <source>times shifted by %1 s</source>
        <translation>Zeiten um %1 s verschoben</translation>
    </message>
    <message>
        <source>unit from its name</source>
        <translation>Einheit aus dem Namen</translation>
    </message>
    <message>
        <source>unit as the %1 layout has it</source>
        <translation>Einheit wie im Format %1</translation>
    </message>
    <message>
        <source>unit from the &apos; after the numbers of line %1</source>
        <translation>Einheit aus dem &apos; nach den Zahlen in Zeile %1</translation>
    </message>
    <message>
        <source>unit said in line %1</source>
        <translation>Einheit in Zeile %1 genannt</translation>
    </message>
    <message>
        <source>unit as chosen</source>
        <translation>Einheit wie gewählt</translation>
    </message>
    <message>
        <source>unit said nowhere: taken as s</source>
        <translation>Einheit nirgends genannt: als s genommen</translation>
    </message>
    <message>
        <source>column %1</source>
        <translation>Spalte %1</translation>
    </message>
    <message>
        <source>column %1 “%2”</source>
        <translation>Spalte %1 „%2“</translation>
    </message>
    <message>
        <source> (as chosen)</source>
        <translation> (wie gewählt)</translation>
    </message>
    <message>
        <source> (by position)</source>
        <translation> (nach ihrer Stellung)</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>lines %1-%2</source>
        <translation>Zeilen %1-%2</translation>
    </message>
    <message>
        <source>%1 lines from %2 to %3</source>
        <translation>%1 Zeilen von %2 bis %3</translation>
    </message>
    <message>
        <source>before the data</source>
        <translation>vor den Daten</translation>
    </message>
    <message>
        <source>not data</source>
        <translation>keine Daten</translation>
    </message>
    <message>
        <source>an empty cell</source>
        <translation>eine leere Zelle</translation>
    </message>
    <message>
        <source>the point repeated</source>
        <translation>der Punkt wiederholt</translation>
    </message>
    <message>
        <source>%1 skipped (%2)</source>
        <translation>%1 übersprungen (%2)</translation>
    </message>
    <message>
        <source>times from the rate of %1 Hz</source>
        <translation>Zeiten aus der Rate von %1 Hz</translation>
    </message>
    <message>
        <source>time: %1, %2</source>
        <translation>Zeit: %1, %2</translation>
    </message>
    <message>
        <source>height: %1, an altitude above sea level, %2</source>
        <translation>Höhe: %1, eine Höhe über dem Meeresspiegel, %2</translation>
    </message>
    <message>
        <source>height: %1, %2</source>
        <translation>Höhe: %1, %2</translation>
    </message>
    <message>
        <source>pad baseline %1 m, launch at line %2 (where the heights leave the pad&apos;s noise for good)</source>
        <translation>Nullpunkt der Rampe %1 m, Start bei Zeile %2 (wo die Höhen das Rauschen der Rampe endgültig verlassen)</translation>
    </message>
    <message>
        <source>%1 points; %2, %3; %4; %5</source>
        <translation>%1 Punkte; %2, %3; %4; %5</translation>
    </message>
    <message>
        <source>column %1 %2</source>
        <translation>Spalte %1 %2</translation>
    </message>
    <message>
        <source>line %1: no data in the first %2 lines</source>
        <translation>Zeile %1: keine Daten in den ersten %2 Zeilen</translation>
    </message>
    <message>
        <source>line %1: no line of numbers: no data in the file</source>
        <translation>Zeile %1: keine Zeile mit Zahlen: keine Daten in der Datei</translation>
    </message>
    <message>
        <source>line %1: one value per line and no time: give the rate in Hz</source>
        <translation>Zeile %1: ein Wert je Zeile und keine Zeit: die Rate in Hz angeben</translation>
    </message>
    <message>
        <source>line %1: no time among the columns %2: choose the time column, or give the rate</source>
        <translation>Zeile %1: keine Zeit unter den Spalten %2: die Zeitspalte wählen oder die Rate angeben</translation>
    </message>
    <message>
        <source>line %1: no height among the columns %2: choose the height column</source>
        <translation>Zeile %1: keine Höhe unter den Spalten %2: die Höhenspalte wählen</translation>
    </message>
    <message>
        <source>line %1: no column %2 for the time: the data have %3 (%4)</source>
        <translation>Zeile %1: keine Spalte %2 für die Zeit: die Daten haben %3 (%4)</translation>
    </message>
    <message>
        <source>line %1: no column %2 for the height: the data have %3 (%4)</source>
        <translation>Zeile %1: keine Spalte %2 für die Höhe: die Daten haben %3 (%4)</translation>
    </message>
    <message>
        <source>line %1: no column named %2 for the time among %3</source>
        <translation>Zeile %1: keine Spalte namens %2 für die Zeit unter %3</translation>
    </message>
    <message>
        <source>line %1: no column named %2 for the height among %3</source>
        <translation>Zeile %1: keine Spalte namens %2 für die Höhe unter %3</translation>
    </message>
</context>
<context>
    <name>QDialog</name>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Zielwert</translation>
    </message>
    <message>
        <source>%1: “%2” is not a number.</source>
        <translation>%1: „%2“ ist keine Zahl.</translation>
    </message>
    <message>
        <source>%1: “%2” lies beyond the range of a double.</source>
        <translation>%1: „%2“ liegt außerhalb des Bereichs einer Gleitkommazahl.</translation>
    </message>
    <message>
        <source>From and To are the same value.</source>
        <translation>Von und Bis sind derselbe Wert.</translation>
    </message>
    <message>
        <source>The step is zero.</source>
        <translation>Der Schritt ist null.</translation>
    </message>
    <message>
        <source>The step leads away from To.</source>
        <translation>Der Schritt führt von Bis weg.</translation>
    </message>
    <message>
        <source>More than %1 values.</source>
        <translation>Mehr als %1 Werte.</translation>
    </message>
    <message>
        <source>%1 is varied twice.</source>
        <translation>%1 wird zweimal variiert.</translation>
    </message>
    <message>
        <source>The series makes more than %1 rows.</source>
        <translation>Die Reihe ergibt mehr als %1 Zeilen.</translation>
    </message>
    <message>
        <source>F&amp;rom:</source>
        <translation>&amp;Von:</translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation>&amp;Bis:</translation>
    </message>
    <message>
        <source>Starting from row %1: the fields the study does not vary keep the values of that row.</source>
        <translation>Ausgehend von Zeile %1: Die Felder, die die Studie nicht variiert, behalten die Werte dieser Zeile.</translation>
    </message>
    <message>
        <source>Starting from the default values: the fields the study does not vary keep them.</source>
        <translation>Ausgehend von den Vorgabewerten: Die Felder, die die Studie nicht variiert, behalten sie.</translation>
    </message>
    <message>
        <source>Starting row</source>
        <translation>Ausgangszeile</translation>
    </message>
</context>
<context>
    <name>SeriesDialog</name>
    <message>
        <source>Series</source>
        <translation>Reihe</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <source>&amp;Field:</source>
        <translation>&amp;Feld:</translation>
    </message>
    <message>
        <source>F&amp;rom:</source>
        <translation>&amp;Von:</translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation>&amp;Bis:</translation>
    </message>
    <message>
        <source>&amp;Step:</source>
        <translation>&amp;Schrittweite:</translation>
    </message>
    <message>
        <source>Varied field</source>
        <translation>Variiertes Feld</translation>
    </message>
    <message>
        <source>Vary a &amp;second field</source>
        <translation>Ein &amp;zweites Feld variieren</translation>
    </message>
    <message>
        <source>Vary a second field</source>
        <translation>Ein zweites Feld variieren</translation>
    </message>
    <message>
        <source>Second field</source>
        <translation>Zweites Feld</translation>
    </message>
    <message>
        <source>Result in the chart</source>
        <translation>Ergebnis im Diagramm</translation>
    </message>
    <message>
        <source>Result in the &amp;chart:</source>
        <translation>Ergebnis im &amp;Diagramm:</translation>
    </message>
</context>
<context>
    <name>SpreadDialog</name>
    <message>
        <source>Spread</source>
        <translation>Streuung</translation>
    </message>
    <message>
        <source>Tolerances around the row&apos;s values (empty: not spread)</source>
        <translation>Toleranzen um die Werte der Zeile (leer: nicht gestreut)</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>± Tolerance</source>
        <translation>± Toleranz</translation>
    </message>
    <message>
        <source>in %</source>
        <translation>in %</translation>
    </message>
    <message>
        <source>Distribution</source>
        <translation>Verteilung</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Toleranz</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Tolerance in percent of the value</source>
        <translation>Toleranz in Prozent des Werts</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Uniform</source>
        <translation>Gleichverteilt</translation>
    </message>
    <message>
        <source>Triangular</source>
        <translation>Dreieckig</translation>
    </message>
    <message>
        <source>Distributions</source>
        <translation>Verteilungen</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Proben</translation>
    </message>
    <message>
        <source>Seed</source>
        <translation>Startwert</translation>
    </message>
    <message>
        <source>&amp;Samples:</source>
        <translation>&amp;Proben:</translation>
    </message>
    <message>
        <source>S&amp;eed:</source>
        <translation>S&amp;tartwert:</translation>
    </message>
    <message>
        <source>%1: the tolerance “%2” is not a number.</source>
        <translation>%1: Die Toleranz „%2“ ist keine Zahl.</translation>
    </message>
    <message>
        <source>%1: the tolerance is not above zero.</source>
        <translation>%1: Die Toleranz ist nicht größer als null.</translation>
    </message>
    <message>
        <source>%1: the row&apos;s value “%2” is not a number.</source>
        <translation>%1: Der Wert „%2“ der Zeile ist keine Zahl.</translation>
    </message>
    <message>
        <source>%1: a percentage of the value 0 spreads nothing; give the tolerance as an amount.</source>
        <translation>%1: Ein Prozentsatz des Werts 0 streut nichts; geben Sie die Toleranz als Betrag an.</translation>
    </message>
    <message>
        <source>%1: the tolerance does not fit the value %2.</source>
        <translation>%1: Die Toleranz passt nicht zum Wert %2.</translation>
    </message>
    <message>
        <source>Give at least one field a tolerance.</source>
        <translation>Geben Sie mindestens einem Feld eine Toleranz.</translation>
    </message>
    <message>
        <source>Samples: “%1” is not a whole number from 1 to %2 (vektrano-batch draws more).</source>
        <translation>Proben: „%1“ ist keine ganze Zahl von 1 bis %2 (vektrano-batch zieht mehr).</translation>
    </message>
    <message>
        <source>Seed: “%1” is not a whole number from 0 to %2.</source>
        <translation>Startwert: „%1“ ist keine ganze Zahl von 0 bis %2.</translation>
    </message>
    <message>
        <source>the tolerance is two standard deviations, so about 95 % of the samples lie within it</source>
        <translation>Die Toleranz ist die doppelte Standardabweichung, rund 95 % der Proben liegen in ihr</translation>
    </message>
    <message>
        <source>every value within ± the tolerance is equally likely</source>
        <translation>Jeder Wert innerhalb ± der Toleranz ist gleich wahrscheinlich</translation>
    </message>
    <message>
        <source>within ± the tolerance, most likely at the row&apos;s value</source>
        <translation>innerhalb ± der Toleranz, am wahrscheinlichsten beim Wert der Zeile</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>Samples: %1 is more than the window draws (at most %2; vektrano-batch draws more).</source>
        <translation>Proben: %1 sind mehr, als das Fenster zieht (höchstens %2; vektrano-batch zieht mehr).</translation>
    </message>
    <message>
        <source>Samples: %1 is out of range: the window draws 1 to %2 samples.</source>
        <translation>Proben: %1 liegt außerhalb des Bereichs: das Fenster zieht 1 bis %2 Proben.</translation>
    </message>
    <message>
        <source>Seed: %1 is out of range: a seed is a whole number from 0 to %2.</source>
        <translation>Startwert: %1 liegt außerhalb des Bereichs: ein Startwert ist eine ganze Zahl von 0 bis %2.</translation>
    </message>
</context>
<context>
    <name>SpreadPanel</name>
    <message>
        <source>Spread</source>
        <translation>Streuung</translation>
    </message>
    <message>
        <source>Spread study</source>
        <translation>Streuungsstudie</translation>
    </message>
    <message>
        <source>Summary of the samples</source>
        <translation>Zusammenfassung der Proben</translation>
    </message>
    <message>
        <source>E&amp;xport samples…</source>
        <translation>Proben e&amp;xportieren …</translation>
    </message>
    <message>
        <source>Export samples</source>
        <translation>Proben exportieren</translation>
    </message>
    <message>
        <source>Result in the histogram</source>
        <translation>Ergebnis im Histogramm</translation>
    </message>
    <message>
        <source>&amp;Histogram of:</source>
        <translation>&amp;Histogramm von:</translation>
    </message>
    <message>
        <source>Histogram</source>
        <translation>Histogramm</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>The default values</source>
        <translation>Die Vorgabewerte</translation>
    </message>
    <message>
        <source>%1, %2 samples, seed %3, %4 failed: %5</source>
        <translation>%1, %2 Proben, Startwert %3, %4 fehlgeschlagen: %5</translation>
    </message>
    <message>
        <source>Fewer than two samples give this result: no histogram.</source>
        <translation>Weniger als zwei Proben ergeben dieses Ergebnis: kein Histogramm.</translation>
    </message>
    <message>
        <source>Vektrano Studie</source>
        <translation>Vektrano Studie</translation>
    </message>
    <message>
        <source>Cannot export the samples to %1: %2</source>
        <translation>Die Proben können nicht nach %1 exportiert werden: %2</translation>
    </message>
    <message>
        <source>samples.tsv</source>
        <translation>proben.tsv</translation>
    </message>
    <message>
        <source>Tab-separated tables (*.tsv);;All files (*)</source>
        <translation>Tabulatorgetrennte Tabellen (*.tsv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Failed samples</source>
        <translation>Fehlgeschlagene Proben</translation>
    </message>
    <message>
        <source>%1 of %2 samples failed: the summary, the histogram and the band are of the %3 that did not.</source>
        <translation>%1 von %2 Proben sind fehlgeschlagen: Zusammenfassung, Histogramm und Band zeigen die %3 übrigen.</translation>
    </message>
</context>
<context>
    <name>StudyChart</name>
    <message>
        <source>Select rows that computed without an error to see their flights.</source>
        <translation>Wählen Sie fehlerfrei berechnete Zeilen, um ihre Flüge zu sehen.</translation>
    </message>
    <message>
        <source>%1, closed form</source>
        <translation>%1, geschlossene Lösung</translation>
    </message>
    <message>
        <source>The series has no result to draw yet.</source>
        <translation>Die Reihe hat noch kein Ergebnis zum Zeichnen.</translation>
    </message>
    <message>
        <source>Best value</source>
        <translation>Bester Wert</translation>
    </message>
    <message>
        <source>1 row with an error not shown</source>
        <translation>1 Zeile mit Fehler nicht gezeigt</translation>
    </message>
    <message>
        <source>%1 rows with an error not shown</source>
        <translation>%1 Zeilen mit Fehler nicht gezeigt</translation>
    </message>
    <message>
        <source>1 more selected row not shown (at most %1 at once)</source>
        <translation>1 weitere ausgewählte Zeile nicht gezeigt (höchstens %1 auf einmal)</translation>
    </message>
    <message>
        <source>%1 more selected rows not shown (at most %2 at once)</source>
        <translation>%1 weitere ausgewählte Zeilen nicht gezeigt (höchstens %2 auf einmal)</translation>
    </message>
    <message>
        <source>1 row still computing</source>
        <translation>1 Zeile wird noch berechnet</translation>
    </message>
    <message>
        <source>%1 rows still computing</source>
        <translation>%1 Zeilen werden noch berechnet</translation>
    </message>
    <message>
        <source>%1 (computing…)</source>
        <translation>%1 (wird berechnet …)</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>Row %1, %2</source>
        <translation>Zeile %1, %2</translation>
    </message>
    <message>
        <source>Spread of row %1: P5–P95 of %2 samples</source>
        <translation>Streuung von Zeile %1: P5–P95 von %2 Proben</translation>
    </message>
    <message>
        <source>Spread of row %1: median</source>
        <translation>Streuung von Zeile %1: Median</translation>
    </message>
    <message>
        <source>%1 from %2 to %3</source>
        <translation>%1 von %2 bis %3</translation>
    </message>
    <message>
        <source>across: %1</source>
        <translation>waagrecht: %1</translation>
    </message>
    <message>
        <source>up: %1</source>
        <translation>senkrecht: %1</translation>
    </message>
    <message>
        <source>%1 more</source>
        <translation>%1 weitere</translation>
    </message>
    <message>
        <source>curves: %1</source>
        <translation>Kurven: %1</translation>
    </message>
    <message>
        <source>%1 curves</source>
        <translation>%1 Kurven</translation>
    </message>
</context>
<context>
    <name>StudyController</name>
    <message>
        <source>%1 = %2 (%3 %4)</source>
        <translation>%1 = %2 (%3 %4)</translation>
    </message>
    <message>
        <source>The run at %1 = %2 does not give %3.</source>
        <translation>Der Lauf bei %1 = %2 ergibt keinen Wert für %3.</translation>
    </message>
    <message>
        <source>A series of %1 rows is more than the table takes (at most %2); vektrano-batch runs sweeps of any size.</source>
        <translation>Eine Reihe mit %1 Zeilen ist mehr, als die Tabelle aufnimmt (höchstens %2); vektrano-batch rechnet Reihen jeder Größe.</translation>
    </message>
    <message>
        <source>Add series</source>
        <translation>Reihe hinzufügen</translation>
    </message>
    <message>
        <source>Best value</source>
        <translation>Bester Wert</translation>
    </message>
    <message>
        <source>Best value %1; best of the grid %2</source>
        <translation>Bester Wert %1; bester Wert des Rasters %2</translation>
    </message>
    <message>
        <source>No run of the %1 values of %2 gives %3.</source>
        <translation>Kein Lauf der %1 Werte von %2 ergibt %3.</translation>
    </message>
    <message>
        <source>Target value</source>
        <translation>Zielwert</translation>
    </message>
    <message>
        <source>%1 does not reach %2 between %3 and %4.</source>
        <translation>%1 erreicht %2 nicht zwischen %3 und %4.</translation>
    </message>
    <message>
        <source>Spread: %1 samples, %2 of them failed</source>
        <translation>Streuung: %1 Proben, davon %2 fehlgeschlagen</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Anpassung</translation>
    </message>
    <message>
        <source>Spread cancelled</source>
        <translation>Streuung abgebrochen</translation>
    </message>
    <message>
        <source>Search cancelled</source>
        <translation>Suche abgebrochen</translation>
    </message>
    <message>
        <source>Cancel series</source>
        <translation>Reihe abbrechen</translation>
    </message>
    <message>
        <source>Series cancelled</source>
        <translation>Reihe abgebrochen</translation>
    </message>
    <message>
        <source>Spread: %v of %m samples</source>
        <translation>Streuung: %v von %m Proben</translation>
    </message>
    <message>
        <source>drawing samples…</source>
        <translation>ziehe Proben …</translation>
    </message>
    <message>
        <source>searching…</source>
        <translation>Suche läuft …</translation>
    </message>
    <message>
        <source>Series: %v of %m rows</source>
        <translation>Reihe: %v von %m Zeilen</translation>
    </message>
    <message>
        <source>The best lies at the end of the range: widen it.</source>
        <translation>Der beste Wert liegt am Ende des Bereichs: Erweitern Sie ihn.</translation>
    </message>
    <message>
        <source>The largest it reaches in the range is at %1.</source>
        <translation>Den größten Wert im Bereich erreicht es bei %1.</translation>
    </message>
    <message>
        <source>The smallest it reaches in the range is at %1.</source>
        <translation>Den kleinsten Wert im Bereich erreicht es bei %1.</translation>
    </message>
    <message>
        <source>All %1 samples failed: the tolerances take the fields beyond what the model can compute. Narrow them.</source>
        <translation>Alle %1 Proben sind fehlgeschlagen: die Toleranzen führen die Felder über das hinaus, was das Modell rechnen kann. Verkleinern Sie sie.</translation>
    </message>
    <message>
        <source>Cannot load the measurement %1: %2</source>
        <translation>Die Messung %1 kann nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>Measurement %1: %2</source>
        <translation>Messung %1: %2</translation>
    </message>
    <message>
        <source>Measurement cleared</source>
        <translation>Messung entfernt</translation>
    </message>
</context>
<context>
    <name>StudyHelp</name>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Vektrano Studie %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Vektrano Studie compares launches of the Vektrano calculator side by side, runs series, best and target values, and charts their flights. Its tables are the ones vektrano-batch reads.&lt;/p&gt;&lt;p&gt;Free software under the GNU General Public License, version 3 or any later version (GPL-3.0-or-later). It comes with no warranty.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Vektrano Studie %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Vektrano Studie vergleicht Starts des Vektrano-Rechners nebeneinander, rechnet Reihen, beste Werte und Zielwerte und zeichnet ihre Flüge. Ihre Tabellen sind die, die vektrano-batch liest.&lt;/p&gt;&lt;p&gt;Freie Software unter der GNU General Public License, Version 3 oder jeder späteren Version (GPL-3.0-or-later). Ohne jede Gewährleistung.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;The table&lt;/h3&gt;&lt;p&gt;Each row is one launch: type its ten fields and the results follow. A row that fails is marked red; its error shows in the tooltip of every cell and in the status bar. The chart shows the flights of the selected rows.&lt;/p&gt;&lt;h3&gt;Series&lt;/h3&gt;&lt;p&gt;Adds a row for every value of one field from From to To by Step, or for every pair of values of two fields. The other fields keep the values of the current row. The chart then shows the chosen result over the varied field.&lt;/p&gt;&lt;h3&gt;Best value&lt;/h3&gt;&lt;p&gt;Searches the range From to To of one field for the value that makes a result largest or smallest, the other fields kept as in the current row, and adds the row it finds, marked with a star.&lt;/p&gt;&lt;h3&gt;Target value&lt;/h3&gt;&lt;p&gt;Searches the range From to To of one field for the value at which a result reaches the target, the other fields kept as in the current row, and adds that row, marked with a star.&lt;/p&gt;&lt;p&gt;A search runs in the background: the bar below the table shows it, and Cancel stops it.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Die Tabelle&lt;/h3&gt;&lt;p&gt;Jede Zeile ist ein Start: Geben Sie ihre zehn Felder ein, die Ergebnisse folgen. Eine fehlgeschlagene Zeile ist rot markiert; ihr Fehler steht im Tooltip jeder Zelle und in der Statusleiste. Das Diagramm zeigt die Flüge der ausgewählten Zeilen.&lt;/p&gt;&lt;h3&gt;Reihe&lt;/h3&gt;&lt;p&gt;Fügt eine Zeile für jeden Wert eines Feldes von Von bis Bis in Schritten von Schritt hinzu, oder für jedes Wertepaar zweier Felder. Die übrigen Felder behalten die Werte der aktuellen Zeile. Das Diagramm zeigt dann das gewählte Ergebnis über dem variierten Feld.&lt;/p&gt;&lt;h3&gt;Bester Wert&lt;/h3&gt;&lt;p&gt;Sucht im Bereich Von bis Bis eines Feldes den Wert, der ein Ergebnis am größten oder kleinsten macht, die übrigen Felder wie in der aktuellen Zeile, und fügt die gefundene Zeile mit einem Stern markiert hinzu.&lt;/p&gt;&lt;h3&gt;Zielwert&lt;/h3&gt;&lt;p&gt;Sucht im Bereich Von bis Bis eines Feldes den Wert, bei dem ein Ergebnis den Zielwert erreicht, die übrigen Felder wie in der aktuellen Zeile, und fügt diese Zeile mit einem Stern markiert hinzu.&lt;/p&gt;&lt;p&gt;Eine Suche läuft im Hintergrund: Der Balken unter der Tabelle zeigt sie an, Abbrechen beendet sie.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Spread&lt;/h3&gt;&lt;p&gt;Draws samples of the current row with chosen fields spread around their values by a tolerance, as an amount or a percentage, normal (the tolerance as two standard deviations), uniform or triangular, and runs each. The panel below shows the summary of every result over the samples, failed samples counted, and the histogram of one result; the flight chart shows the median and the P5–P95 band of the samples&apos; flights. Export samples writes them as vektrano-batch --spread --inputs does.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Streuung&lt;/h3&gt;&lt;p&gt;Zieht Proben der aktuellen Zeile, deren gewählte Felder um ihre Werte gestreut sind, um eine Toleranz als Betrag oder Prozentsatz, normal (die Toleranz als doppelte Standardabweichung), gleichverteilt oder dreieckig, und rechnet jede. Die Leiste unten zeigt die Zusammenfassung jedes Ergebnisses über die Proben, fehlgeschlagene mitgezählt, und das Histogramm eines Ergebnisses; das Flugdiagramm zeigt den Median und das P5–P95-Band der Flüge der Proben. Proben exportieren schreibt sie, wie vektrano-batch --spread --inputs es tut.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Measured flight&lt;/h3&gt;&lt;p&gt;Study ▸ Load measurement reads a flight&apos;s times and heights, as an altimeter exports them or typed by hand: two columns separated by tabs, semicolons or commas, with a header naming time and height and their units (s or ms, m or ft) or without one (s and m). The launch, the last point before the height first rises, is put at the model&apos;s launch. The points are drawn over the height chart.&lt;/p&gt;&lt;h3&gt;Fit&lt;/h3&gt;&lt;p&gt;Searches one or two fields, each in its range From to To, for the values whose heights at the measured times come nearest the measured heights (least squares), the other fields kept as in the current row. The row found is added, marked with a star; the panel under the chart shows each value with its 95% interval, how far the points lie from the model, and those differences over time. A value on the end of its range is no fit: widen the range.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Gemessener Flug&lt;/h3&gt;&lt;p&gt;Studie ▸ Messung laden liest die Zeiten und Höhen eines Flugs, wie ein Höhenmesser sie exportiert oder von Hand geschrieben: zwei Spalten, durch Tabulatoren, Semikolons oder Kommas getrennt, mit einer Kopfzeile, die Zeit und Höhe und ihre Einheiten nennt (s oder ms, m oder ft), oder ohne (s und m). Der Start, der letzte Punkt, bevor die Höhe zum ersten Mal steigt, wird auf den Start des Modells gelegt. Die Punkte werden über das Höhendiagramm gezeichnet.&lt;/p&gt;&lt;h3&gt;Anpassen&lt;/h3&gt;&lt;p&gt;Sucht für ein oder zwei Felder, jedes in seinem Bereich Von bis Bis, die Werte, deren Höhen zu den gemessenen Zeiten den gemessenen Höhen am nächsten kommen (kleinste Quadrate); die übrigen Felder behalten die Werte der aktuellen Zeile. Die gefundene Zeile wird hinzugefügt und mit einem Stern markiert; der Bereich unter dem Diagramm zeigt jeden Wert mit seinem 95-%-Intervall, wie weit die Punkte vom Modell abliegen, und diese Abweichungen über der Zeit. Ein Wert am Ende seines Bereichs ist keine Anpassung: Erweitern Sie den Bereich.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Vektrano Studie</source>
        <translation>Über Vektrano Studie</translation>
    </message>
    <message>
        <source>Help on the studies</source>
        <translation>Hilfe zu den Studien</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>StudyStatus</name>
    <message>
        <source>Rows</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>Study progress</source>
        <translation>Fortschritt der Studie</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancel the study</source>
        <translation>Studie abbrechen</translation>
    </message>
    <message>
        <source>Opening progress</source>
        <translation>Fortschritt beim Öffnen</translation>
    </message>
    <message>
        <source>Cancel opening</source>
        <translation>Öffnen abbrechen</translation>
    </message>
    <message>
        <source>Rows: %1</source>
        <translation>Zeilen: %1</translation>
    </message>
    <message>
        <source>computing: %1</source>
        <translation>in Berechnung: %1</translation>
    </message>
</context>
<context>
    <name>StudyWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>Ö&amp;ffnen …</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;as…</source>
        <translation>Speichern &amp;unter …</translation>
    </message>
    <message>
        <source>Ctrl+Shift+S</source>
        <translation>Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>&amp;Export results…</source>
        <translation>Ergebnisse &amp;exportieren …</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>Save &amp;chart…</source>
        <translation>&amp;Diagramm speichern …</translation>
    </message>
    <message>
        <source>Ctrl+Shift+E</source>
        <translation>Ctrl+Shift+E</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Add row</source>
        <translation>Zeile &amp;hinzufügen</translation>
    </message>
    <message>
        <source>Ctrl+Ins</source>
        <translation>Ctrl+Ins</translation>
    </message>
    <message>
        <source>&amp;Duplicate rows</source>
        <translation>Zeilen &amp;duplizieren</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>De&amp;lete rows</source>
        <translation>Zeilen &amp;löschen</translation>
    </message>
    <message>
        <source>Ctrl+Del</source>
        <translation>Ctrl+Del</translation>
    </message>
    <message>
        <source>Move row &amp;up</source>
        <translation>Zeile nach &amp;oben</translation>
    </message>
    <message>
        <source>Alt+Up</source>
        <translation>Alt+Up</translation>
    </message>
    <message>
        <source>Move row do&amp;wn</source>
        <translation>Zeile nach &amp;unten</translation>
    </message>
    <message>
        <source>Alt+Down</source>
        <translation>Alt+Down</translation>
    </message>
    <message>
        <source>&amp;Study</source>
        <translation>&amp;Studie</translation>
    </message>
    <message>
        <source>&amp;Series…</source>
        <translation>&amp;Reihe …</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>&amp;Best value…</source>
        <translation>&amp;Bester Wert …</translation>
    </message>
    <message>
        <source>Ctrl+B</source>
        <translation>Ctrl+B</translation>
    </message>
    <message>
        <source>&amp;Target value…</source>
        <translation>&amp;Zielwert …</translation>
    </message>
    <message>
        <source>Ctrl+T</source>
        <translation>Ctrl+T</translation>
    </message>
    <message>
        <source>&amp;Chart</source>
        <translation>Dia&amp;gramm</translation>
    </message>
    <message>
        <source>&amp;Height over time</source>
        <translation>&amp;Höhe über der Zeit</translation>
    </message>
    <message>
        <source>Ctrl+1</source>
        <translation>Ctrl+1</translation>
    </message>
    <message>
        <source>S&amp;peed over time</source>
        <translation>&amp;Geschwindigkeit über der Zeit</translation>
    </message>
    <message>
        <source>Ctrl+2</source>
        <translation>Ctrl+2</translation>
    </message>
    <message>
        <source>&amp;Series result</source>
        <translation>&amp;Ergebnis der Reihe</translation>
    </message>
    <message>
        <source>Ctrl+3</source>
        <translation>Ctrl+3</translation>
    </message>
    <message>
        <source>&amp;Closed form beside the steps</source>
        <translation>&amp;Geschlossene Lösung neben den Schritten</translation>
    </message>
    <message>
        <source>Ctrl+4</source>
        <translation>Ctrl+4</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Vektrano Studie</source>
        <translation>&amp;Über Vektrano Studie</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>Vektrano Studie</source>
        <translation>Vektrano Studie</translation>
    </message>
    <message>
        <source>Cannot save the chart to %1: %2</source>
        <translation>Das Diagramm kann nicht als %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Saved the chart to %1</source>
        <translation>Diagramm als %1 gespeichert</translation>
    </message>
    <message>
        <source>Best value</source>
        <translation>Bester Wert</translation>
    </message>
    <message>
        <source>Target value</source>
        <translation>Zielwert</translation>
    </message>
    <message>
        <source>Row %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>&amp;Help on the studies</source>
        <translation>&amp;Hilfe zu den Studien</translation>
    </message>
    <message>
        <source>Ctrl+F1</source>
        <translation>Ctrl+F1</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Neue Zeile</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplizieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Reihe</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschw.</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Closed form</source>
        <translation>Geschl. Lösung</translation>
    </message>
    <message>
        <source>More tools</source>
        <translation>Weitere Werkzeuge</translation>
    </message>
    <message>
        <source>Opening %1 …</source>
        <translation>%1 wird geöffnet …</translation>
    </message>
    <message>
        <source>Opening %1 cancelled</source>
        <translation>Öffnen von %1 abgebrochen</translation>
    </message>
    <message>
        <source>Ctrl+L</source>
        <translation>Ctrl+L</translation>
    </message>
    <message>
        <source>Ctrl+Shift+L</source>
        <translation>Ctrl+Shift+L</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation>Ctrl+F</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Anpassung</translation>
    </message>
    <message>
        <source>Sp&amp;read…</source>
        <translation>Streuung …</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Streuung</translation>
    </message>
    <message>
        <source>Ctrl+Y;Ctrl+Shift+Z</source>
        <translation>Ctrl+Y;Ctrl+Shift+Z</translation>
    </message>
    <message>
        <source>&amp;Load measurement…</source>
        <translation>&amp;Messung laden …</translation>
    </message>
    <message>
        <source>&amp;Clear measurement</source>
        <translation>Messung &amp;entfernen</translation>
    </message>
    <message>
        <source>&amp;Fit…</source>
        <translation>&amp;Anpassen …</translation>
    </message>
    <message>
        <source>&amp;Path: height over distance</source>
        <translation>&amp;Pfad: Höhe über der Weite</translation>
    </message>
    <message>
        <source>Ctrl+5</source>
        <translation>Ctrl+5</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>&amp;Copy rows</source>
        <translation>Zeilen &amp;kopieren</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Ctrl+V;Shift+Ins</source>
        <translation>Ctrl+V;Shift+Ins</translation>
    </message>
    <message>
        <source>Cl&amp;ear cells</source>
        <translation>&amp;Zellen leeren</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>Chart: %1</source>
        <translation>Diagramm: %1</translation>
    </message>
    <message>
        <source>Add an&amp;gled-flight columns</source>
        <translation>&amp;Spalten für den Winkelflug hinzufügen</translation>
    </message>
    <message>
        <source>Ctrl+G</source>
        <translation>Ctrl+G</translation>
    </message>
</context>
<context>
    <name>TableFile</name>
    <message>
        <source>Row %1 holds a tab or a line break in %2, which a table file cannot hold.</source>
        <translation>Zeile %1 enthält in %2 einen Tabulator oder Zeilenumbruch, den eine Tabellendatei nicht aufnehmen kann.</translation>
    </message>
    <message>
        <source>the file is empty: it has no header line</source>
        <translation>die Datei ist leer: sie hat keine Kopfzeile</translation>
    </message>
    <message>
        <source>line %1: longer than %2 bytes</source>
        <translation>Zeile %1: länger als %2 Bytes</translation>
    </message>
    <message>
        <source>line %1: not valid UTF-8</source>
        <translation>Zeile %1: kein gültiges UTF-8</translation>
    </message>
    <message>
        <source>line %1: unknown column %2</source>
        <translation>Zeile %1: unbekannte Spalte %2</translation>
    </message>
    <message>
        <source>line %1: column %2 named twice</source>
        <translation>Zeile %1: Spalte %2 zweimal genannt</translation>
    </message>
    <message>
        <source>line %1: 1 field, the header names %2</source>
        <translation>Zeile %1: 1 Feld, die Kopfzeile nennt %2</translation>
    </message>
    <message>
        <source>line %1: %2 fields, the header names %3</source>
        <translation>Zeile %1: %2 Felder, die Kopfzeile nennt %3</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
</context>
<context>
    <name>TargetValueDialog</name>
    <message>
        <source>Target value</source>
        <translation>Zielwert</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Zielwert</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>&amp;Result:</source>
        <translation>&amp;Ergebnis:</translation>
    </message>
    <message>
        <source>T&amp;arget:</source>
        <translation>Ziel&amp;wert:</translation>
    </message>
    <message>
        <source>&amp;Field:</source>
        <translation>&amp;Feld:</translation>
    </message>
</context>
</TS>

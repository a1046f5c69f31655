<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>chart</name>
    <message>
        <source>Curve</source>
        <translation>Kurve</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Häufigkeit</translation>
    </message>
    <message>
        <source>Distribution: %1 (%2)</source>
        <translation>Verteilung: %1 (%2)</translation>
    </message>
    <message>
        <source>sample</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>samples</source>
        <translation>Proben</translation>
    </message>
    <message>
        <source>Count per bin: %1 of %2 (%3)</source>
        <translation>Anzahl je Klasse: %1 zu %2 (%3)</translation>
    </message>
    <message>
        <source>bin</source>
        <translation>Klasse</translation>
    </message>
    <message>
        <source>bins</source>
        <translation>Klassen</translation>
    </message>
    <message>
        <source>Median and P5–P95 over %1</source>
        <translation>Median und P5–P95 über %1</translation>
    </message>
    <message>
        <source>row</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>rows</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>Median and P5–P95 over %1 randomly chosen of the %2 rows</source>
        <translation>Median und P5–P95 über %1 zufällig gewählte der %2 Zeilen</translation>
    </message>
    <message>
        <source>; from %1 s over the rows still flying (%2 at the end)</source>
        <translation>; ab %1 s über die Zeilen, die noch fliegen (zuletzt %2)</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>Measured (%1 points)</source>
        <translation>Messung (%1 Punkte)</translation>
    </message>
</context>
</TS>

// What every box of every detail-sheet page shows, page by page in tab
// order: the control, how it shows its record field, and the field. Written
// from the sheets' design, apart from the program's own page tables, so a
// record read back through the real widgets can be checked against it.
#pragma once

#include "sheetreader.h"

#include "model/codetables.h"
#include "model/conversions.h"

#include <QString>
#include <QtTest>

#include <set>
#include <string>
#include <vector>

namespace sheettest {

enum Rule { Text, Trimmed, Time, Date, Status, PlannedStatus, CheckOne, CheckNonzero, Unit, Empty, IfLocation };

struct Expect {
    int page;
    int control;
    Rule rule;
    int field = -1;
};

// What the box shows for the record's field, as text, or "[x]" / "[ ]" for
// a check box. IfLocation: the text of the field, but only when field 2
// (the order's location address code) is not blank.
template <class Record> QString Expected(const Expect& e, const Record& r)
{
    const std::string f = e.field >= 0 ? r.Field(e.field) : std::string();
    const auto q = [](const std::string& s) { return QString::fromStdString(s); };
    switch (e.rule) {
    case Text: return q(f);
    case Trimmed: return q(std::string(TrimRight(f)));
    case Time: return q(TimeFormat(StrToLong(f)));
    case Date: return q(DateFormat(StrToLong(f)));
    case Status: return q(StatusTableGetText(StrToLong(f)));
    case PlannedStatus: return q(PlannedStatusTableGetText(StrToLong(f)));
    case CheckOne: return StrToLong(f) == 1 ? "[x]" : "[ ]";
    case CheckNonzero: return StrToLong(f) != 0 ? "[x]" : "[ ]";
    case Unit: return q("[" + f + "]");
    case Empty: return {};
    case IfLocation: return TrimRight(r.Field(2)).empty() ? QString() : q(f);
    }
    return {};
}

inline bool IsCheck(Rule rule)
{
    return rule == CheckOne || rule == CheckNonzero;
}

// Service order: "General", "Times", "Sales", "Extern", "Invoicing",
// "Financials"; every page starts with the order number, the text line
// beside it and the status.
inline std::vector<Expect> OrderSpec()
{
    std::vector<Expect> s;
    for (int page = 0; page < 6; ++page) {
        const bool times = page == 1;
        s.push_back({page, times ? 1285 : 1287, Text, 0});
        s.push_back({page, 1333, Text, 62});
        s.push_back({page, times ? 1286 : 1280, Status, 5});
    }
    const std::vector<Expect> rest = {
        // General
        {0, 1002, Text, 1},
        {0, 1281, Empty},
        {0, 1266, Text, 43},
        {0, 1267, Text, 71},
        {0, 1282, Text, 3},
        {0, 1268, Empty},
        {0, 1269, Text, 6},
        {0, 1283, Text, 65},
        {0, 1270, Text, 8},
        {0, 1284, Text, 63},
        {0, 1436, CheckOne, 86},
        {0, 1427, Text, 87},
        {0, 1271, CheckOne, 11},
        {0, 1275, Text, 12},
        {0, 1462, Text, 13},
        {0, 1273, CheckOne, 10},
        {0, 1274, Empty},
        {0, 1276, Text, 57},
        {0, 1277, Text, 58},
        {0, 1241, CheckNonzero, 60},
        {0, 1140, CheckNonzero, 59},
        // Times
        {1, 1002, Time, 4},
        {1, 1465, Unit, 89},
        {1, 1288, Text, 14},
        {1, 1292, CheckOne, 20},
        {1, 1466, Unit, 89},
        {1, 1289, Text, 15},
        {1, 1293, CheckOne, 22},
        {1, 1256, Time, 16},
        {1, 1257, Time, 17},
        {1, 1261, Time, 18},
        {1, 1291, Time, 19},
        {1, 1146, CheckOne, 21},
        {1, 1427, Time, 88},
        {1, 1295, Time, 23},
        {1, 1260, Time, 24},
        {1, 1259, Time, 25},
        // Sales
        {2, 1266, Text, 43},
        {2, 1426, Text, 71},
        {2, 1298, Text, 44},
        {2, 1413, Text, 72},
        {2, 1002, Text, 73},
        {2, 1299, Text, 45},
        {2, 1414, Text, 74},
        {2, 1307, Text, 46},
        {2, 1308, Text, 47},
        {2, 1301, Text, 27},
        {2, 1306, Empty},
        {2, 1302, Text, 28},
        {2, 1303, Text, 29},
        {2, 1304, Text, 40},
        {2, 1305, Text, 41},
        // Extern
        {3, 1002, Text, 54},
        {3, 1415, Text, 83},
        {3, 1309, Text, 55},
        {3, 1416, Text, 84},
        {3, 1310, Text, 56},
        {3, 1417, Text, 85},
        {3, 1315, Trimmed, 2},
        {3, 1395, IfLocation, 67},
        {3, 1396, IfLocation, 68},
        {3, 1406, IfLocation, 69},
        {3, 1397, IfLocation, 70},
        {3, 1316, Text, 7},
        {3, 1313, Text, 66},
        {3, 1311, Text, 9},
        {3, 1312, Text, 64},
        {3, 1314, Text, 26},
        // Invoicing
        {4, 1002, Text, 48},
        {4, 1418, Text, 75},
        {4, 1317, Text, 49},
        {4, 1419, Text, 76},
        {4, 1425, Text, 77},
        {4, 1318, Text, 50},
        {4, 1420, Text, 78},
        {4, 1322, Text, 30},
        {4, 1319, Text, 31},
        {4, 1320, CheckOne, 42},
        {4, 1242, CheckNonzero, 61},
        // Financials
        {5, 1002, Text, 32},
        {5, 1323, Text, 34},
        {5, 1427, Text, 33},
        {5, 1324, Text, 35},
        {5, 1331, Text, 36},
        {5, 1332, Text, 37},
        {5, 1326, CheckOne, 38},
        {5, 1325, Text, 39},
        {5, 1327, Text, 51},
        {5, 1422, Text, 79},
        {5, 1328, Text, 52},
        {5, 1421, Text, 80},
        {5, 1423, Text, 81},
        {5, 1330, Text, 53},
        {5, 1424, Text, 82},
    };
    s.insert(s.end(), rest.begin(), rest.end());
    return s;
}

// Service order activity: "General", "Times", "Requirements", "Actuals",
// "Call"; every page starts with the order number, the order's long and
// short data, the activity line and the status.
inline std::vector<Expect> ActivitySpec()
{
    struct Header {
        int order, longData, shortData, line, status;
    };
    const Header headers[] = {{1199, 1200, 1201, 1203, 1202},
                              {1211, 1213, 1214, 1212, 1215},
                              {1223, 1224, 1226, 1225, 1227},
                              {1231, 1232, 1233, 1235, 1234},
                              {1236, 1237, 1238, 1240, 1239}};
    std::vector<Expect> s;
    for (int page = 0; page < 5; ++page) {
        const Header& h = headers[page];
        s.push_back({page, h.order, Text, 0});
        s.push_back({page, h.longData, Text, 59});
        if (page == 1)
            s.push_back({page, h.shortData, Empty});
        else
            s.push_back({page, h.shortData, Text, 58});
        s.push_back({page, h.line, Text, 1});
        s.push_back({page, h.status, Status, 27});
    }
    const std::vector<Expect> rest = {
        // General; the box beside the model code and the description under
        // it have no field to show.
        {0, 1427, Text, 65},
        {0, 1132, Text, 2},
        {0, 1135, Text, 3},
        {0, 1136, Text, 5},
        {0, 1140, CheckNonzero, 51},
        {0, 1137, Text, 4},
        {0, 1139, Text, 6},
        {0, 1325, Text, 63},
        {0, 1002, Text, 7},
        {0, 1141, Text, 8},
        {0, 1142, Text, 9},
        {0, 1207, Text, 10},
        {0, 1208, Empty},
        {0, 1160, Empty},
        {0, 1145, Text, 42},
        // Times
        {1, 1002, Text, 65},
        {1, 1427, Unit, 72},
        {1, 1255, Text, 43},
        {1, 1256, Time, 45},
        {1, 1257, Time, 46},
        {1, 1261, Time, 47},
        {1, 1291, Time, 48},
        {1, 1146, CheckOne, 44},
        {1, 1260, Time, 49},
        {1, 1259, Time, 50},
        {1, 1258, Time, 15},
        // Requirements
        {2, 1002, Text, 31},
        {2, 1216, Text, 32},
        {2, 1217, Empty},
        {2, 1218, Empty},
        {2, 1219, Empty},
        {2, 1175, Text, 28},
        {2, 1178, Text, 60},
        {2, 1176, Text, 29},
        {2, 1179, Text, 61},
        {2, 1177, Text, 30},
        {2, 1133, Text, 62},
        {2, 1171, Text, 35},
        {2, 1263, Text, 11},
        {2, 1264, Text, 14},
        // Actuals
        {3, 1188, Text, 22},
        {3, 1189, Text, 23},
        {3, 1190, Text, 24},
        {3, 1191, Text, 25},
        {3, 1192, Text, 26},
        {3, 1251, Text, 41},
        {3, 1157, Text, 33},
        {3, 1252, Text, 38},
        {3, 1254, Text, 39},
        {3, 1253, Text, 36},
        {3, 1159, Text, 37},
        // Call
        {4, 1250, Text, 13},
        {4, 1249, Text, 16},
        {4, 1248, Text, 17},
        {4, 1247, Text, 18},
        {4, 1246, Text, 19},
        {4, 1245, Empty},
        {4, 1244, Text, 20},
        {4, 1243, Text, 21},
        {4, 1242, CheckNonzero, 52},
        {4, 1241, CheckNonzero, 53},
    };
    s.insert(s.end(), rest.begin(), rest.end());
    return s;
}

// Planned activity: "General", "Planning", "Execution", "Subcontracting";
// every page starts with the configuration (and an empty box beside it),
// the activity and its number, and from the second page on the
// description.
inline std::vector<Expect> PlannedActivitySpec()
{
    return {
        {0, 1002, Text, 0},  {0, 1133, Empty},           {0, 1132, Text, 1},  {0, 1134, Text, 2},
        {0, 1135, Text, 3},  {0, 1136, Text, 5},         {0, 1137, Text, 7},  {0, 1138, PlannedStatus, 26},
        {0, 1139, Text, 6},  {0, 1140, CheckNonzero, 4}, {0, 1141, Text, 10}, {0, 1142, Text, 11},
        {0, 1144, Empty},    {0, 1145, Text, 24},        {1, 1148, Text, 0},  {1, 1154, Empty},
        {1, 1163, Text, 1},  {1, 1164, Text, 2},         {1, 1165, Text, 3},  {1, 1002, Text, 19},
        {1, 1147, Text, 20}, {1, 1150, Time, 14},        {1, 1151, Time, 15}, {1, 1152, Time, 12},
        {1, 1153, Time, 13}, {1, 1146, CheckOne, 25},    {1, 1157, Text, 16}, {1, 1160, Empty},
        {1, 1158, Text, 17}, {1, 1161, Empty},           {1, 1159, Text, 18}, {1, 1162, Empty},
        {2, 1166, Text, 0},  {2, 1167, Empty},           {2, 1168, Text, 1},  {2, 1169, Text, 2},
        {2, 1170, Text, 3},  {2, 1002, Text, 8},         {2, 1174, Empty},    {2, 1171, Text, 9},
        {2, 1175, Text, 21}, {2, 1178, Empty},           {2, 1176, Text, 22}, {2, 1179, Empty},
        {2, 1177, Text, 23}, {2, 1133, Empty},           {2, 1172, Text, 34}, {2, 1173, Text, 35},
        {3, 1181, Text, 0},  {3, 1182, Empty},           {3, 1185, Text, 1},  {3, 1184, Text, 2},
        {3, 1183, Text, 3},  {3, 1002, Text, 27},        {3, 1144, Empty},    {3, 1186, Empty},
        {3, 1187, Text, 28}, {3, 1188, Text, 29},        {3, 1189, Text, 30}, {3, 1190, Text, 31},
        {3, 1191, Text, 32}, {3, 1192, Text, 33},
    };
}

// Configuration: "General", "Service Data", "Location".
inline std::vector<Expect> ConfigurationSpec()
{
    return {
        {0, 1002, Text, 0},      {0, 1087, Text, 1},  {0, 1088, Text, 2},  {0, 1089, Text, 15}, {0, 1395, Text, 30},
        {0, 1406, Text, 32},     {0, 1397, Text, 31}, {0, 1438, Text, 39}, {0, 1090, Text, 12}, {0, 1091, Text, 13},
        {0, 1427, Text, 33},     {0, 1092, Text, 16}, {0, 1412, Text, 34}, {0, 1409, Text, 35}, {0, 1410, Text, 36},
        {0, 1093, Text, 14},     {0, 1411, Text, 37}, {0, 1094, Text, 25}, {1, 1105, Text, 0},  {1, 1106, Text, 1},
        {1, 1102, Date, 3},      {1, 1103, Date, 4},  {1, 1104, Text, 10}, {1, 1002, Text, 5},  {1, 1095, Text, 7},
        {1, 1098, Text, 11},     {1, 1096, Text, 8},  {1, 1097, Text, 9},  {1, 1099, Text, 27}, {1, 1100, Text, 26},
        {1, 1101, Text, 20},     {2, 1114, Text, 0},  {2, 1115, Text, 1},  {2, 1002, Text, 6},  {2, 1107, Text, 17},
        {2, 1108, Text, 18},     {2, 1109, Text, 19}, {2, 1110, Text, 21}, {2, 1113, Text, 22}, {2, 1111, Text, 24},
        {2, 1437, CheckOne, 38}, {2, 1116, Empty},    {2, 1117, Empty},
    };
}

// Service engineer: "Engineer", "Skills" (the skills list, control 1125,
// is read apart).
inline std::vector<Expect> EngineerSpec()
{
    return {
        {0, 1033, Text, 0}, {0, 1035, Text, 7}, {0, 1050, Text, 6},  {0, 1052, Text, 11}, {0, 1002, Text, 2},
        {0, 1119, Text, 9}, {0, 1044, Text, 3}, {0, 1051, Text, 10}, {0, 1121, Text, 4},  {0, 1122, Text, 1},
        {0, 1124, Text, 8}, {0, 1123, Text, 5}, {1, 1002, Text, 0},  {1, 1126, Text, 7},
    };
}

// What the sheet shows in a box: its text, or "[x]" / "[ ]".
inline QString Shown(const Control& c)
{
    return c.check >= 0 ? (c.check ? "[x]" : "[ ]") : c.text;
}

// Every box of the table shows what it should, can't be edited, and a box
// without a field is empty and disabled; no page has a control the table
// does not know (the skills list aside).
template <class Record> void CompareWithTable(const SheetView& view, const std::vector<Expect>& table, const Record& r)
{
    std::vector<std::set<int>> known(view.pages.size());
    for (const Expect& e : table) {
        const QString where = QString("page %1, control %2").arg(e.page).arg(e.control);
        QVERIFY2(e.page < static_cast<int>(view.pages.size()), qPrintable(where));
        const auto& page = view.pages[static_cast<std::size_t>(e.page)];
        const auto it = page.find(e.control);
        QVERIFY2(it != page.end(), qPrintable(where + " is missing"));
        const Control& c = it->second;
        known[static_cast<std::size_t>(e.page)].insert(e.control);
        QCOMPARE(c.className,
                 QString(IsCheck(e.rule) || (e.rule == Empty && c.check >= 0) ? "QCheckBox" : "QLineEdit"));
        QVERIFY2(!c.editable, qPrintable(where + " can be edited"));
        if (e.rule == Empty) {
            QVERIFY2(!c.enabled, qPrintable(where + " has no field but is enabled"));
            QVERIFY2(c.check <= 0 && (c.check == 0 || c.text.isEmpty()), qPrintable(where + " is not empty"));
            continue;
        }
        const QString expected = Expected(e, r);
        if (Shown(c) != expected)
            QFAIL(qPrintable(where + ": \"" + Shown(c) + "\", expected \"" + expected + "\""));
    }
    for (std::size_t p = 0; p < view.pages.size(); ++p) {
        for (const auto& [id, c] : view.pages[p]) {
            if (c.className != "QTreeWidget")
                QVERIFY2(known[p].count(id),
                         qPrintable(QString("page %1 has control %2 that its table does not know").arg(p).arg(id)));
        }
    }
}

}  // namespace sheettest

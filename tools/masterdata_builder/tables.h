// Column descriptions of the builder's table sources.
#pragma once

#include "data/master_tables.h"

enum FieldType { kFieldS16, kFieldS32, kFieldText };

struct FieldDef {
    const char* name;   // column name = field name
    int offset;         // byte offset in the record
    FieldType type;
    int count;          // array elements (numbers) or bytes (texts)
};

enum IndexMode {
    kIndexByNumber,     // the index column gives the record (1 .. capacity - 1), which holds it as its number
    kIndexByColumn,     // the index column gives the record (1 .. capacity - 1); rows in use up to the highest
    kIndexRowsFrom0,    // rows in file order from row 0
    kIndexRowsFrom1,    // rows in file order from row 1 (row 0 stays empty)
};

struct TableSpec {
    const char* file;
    const char* indexColumn;   // kIndexByNumber and kIndexByColumn only
    int recordSize;
    int capacity;
    IndexMode mode;
    const FieldDef* fields;
    int fieldCount;
};

enum TableId {
    kTableStations, kTableSegments, kTableLines, kTableTrains, kTableShops, kTableChallenges,
    kTableAreas, kTableFares, kTableSurcharges, kTableSpecialCharges, kTableSectionFares,
    kTableBandFares, kTableCircuitTickets, kTablePeriods, kTableMunicipalities, kTableCount
};

extern const TableSpec kTableSpecs[kTableCount];

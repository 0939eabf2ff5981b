// The job list's columns by their place, for the main window that fills
// them and the tests that read them.
#pragma once

enum JobListColumn { ColumnNumber, ColumnPath, ColumnDuration, ColumnStatus, ColumnCount };

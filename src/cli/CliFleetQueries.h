#pragma once

class TCliRun;

// The subcommands that ask the network or read the history rather than
// run a task on registers: each returns the exit code.
int CliDiscover(TCliRun &run);
int CliDue(TCliRun &run);
int CliHistory(TCliRun &run);

// The exports of the history for the monitoring a chain already runs.
int CliMetrics(TCliRun &run);
int CliZabbix(TCliRun &run);
int CliDashboard(TCliRun &run);

#pragma once
#include <string>
#include <vector>

#include "SimGame.h"

// The summary table, and the files of a run: the computer-test log lines, one CSV row per seat per
// game, and a chart of win rates and game lengths.
std::string SummaryText(const SimOptions& o, const std::vector<SimResult>& results, double wallSeconds);
bool WriteRunFiles(const SimOptions& o, const std::vector<SimResult>& results, std::string& error);

// Wilson score interval of k successes in n at 95 %.
void WilsonInterval(int k, int n, double& low, double& high);

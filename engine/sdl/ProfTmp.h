#pragma once
#include <chrono>
#include <vector>
#include <string>
#include <algorithm>
#include <cstdio>
namespace ProfTmp {
inline double footprints, prefetch, draw, text, svgwait, mask, area, upd, src, upload, nregions, units, drawn;
inline std::vector<double> unitTimes; inline std::vector<std::string> unitNames;
inline void Top(int n) { std::vector<size_t> idx; for (size_t i = 0; i < unitTimes.size(); ++i) if (unitTimes[i] > 0) idx.push_back(i); std::sort(idx.begin(), idx.end(), [](size_t a, size_t b){ return unitTimes[a] > unitTimes[b]; }); for (int k = 0; k < n && k < (int)idx.size(); ++k) fprintf(stderr, "    %.3f %s\n", unitTimes[idx[k]], unitNames[idx[k]].c_str()); }
inline double Now() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
inline void Reset() { unitTimes.assign(unitTimes.size(), 0.0); footprints = prefetch = draw = text = svgwait = mask = area = upd = src = upload = nregions = units = drawn = 0; }
struct Scope { double& into; double t0; Scope(double& d) : into(d), t0(Now()) {} ~Scope() { into += Now() - t0; } };
}

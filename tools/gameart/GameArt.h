#pragma once
#include <string>

// The pictures of one game's table, written into a folder. Each game's file defines one.
namespace gameart {

void drawSpider(const std::string& folder);
void drawAccordion(const std::string& folder);
void drawCircle(const std::string& folder);
void drawCanfield(const std::string& folder);  // also the base-rank figures Cross shares
void drawCross(const std::string& folder);
void drawRussian(const std::string& folder);
void drawMonte(const std::string& folder);
void drawPropeller(const std::string& folder);
void drawLucky(const std::string& folder);
void drawBlitz(const std::string& folder);

}  // namespace gameart

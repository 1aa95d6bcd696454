// The Task Scheduler as a test reads and writes it, through its own COM
// calls: what the program registered, and tasks of other copies.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The registered task's definition (its XML); nothing when there is no
// task of that name.
std::optional<std::wstring> RegisteredTaskXml(const std::wstring& name);
// Registers a task of that name from a definition, as another copy would.
void RegisterTaskXml(const std::wstring& name, const std::wstring& xml);
// Removes the task of that name if there is one.
void DeleteTask(const std::wstring& name);
// The name the program gives the task of a copy in that folder (with its
// final backslash): "Murivo " and the folder without the backslash, each
// \ and : written as _ (the cases of the name's own test hold the rest).
std::wstring TaskNameOfFolder(const std::string& folder);
// The calling user's name, as the system knows it.
std::wstring CurrentUserName();
// The text between <tag> and </tag> at each place, in order.
std::vector<std::wstring> XmlElements(const std::wstring& xml, const std::wstring& tag);

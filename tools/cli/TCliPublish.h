#pragma once

#include "tools/cli/TCliSyntax.h"
#include "tools/publish/TPublishSettings.h"

#include <optional>
#include <vector>

class TCliArguments;

// The options of publishing the tank to an MQTT broker, shared by publish and
// download --publish.
inline constexpr TCliOption PublishOptions[] = {
    {.Name = "mqtt", .ValueName = "HOST[:PORT]", .Help = "the MQTT broker (port 1883, 8883 with --tls)"},
    {.Name = "user", .ValueName = "NAME", .Help = "the user name at the broker"},
    {.Name = "password-file",
     .ValueName = "FILE",
     .Help = "reads the broker password from the first line of FILE"},
    {.Name = "tls", .Help = "connects over TLS"},
    {.Name = "cafile",
     .ValueName = "FILE",
     .Help = "trusts the certificates in FILE instead of the system's"},
    {.Name = "discovery-prefix", .ValueName = "PREFIX", .Help = "the discovery prefix (homeassistant)"},
    {.Name = "node-id",
     .ValueName = "ID",
     .Help = "names this installation (kept in config.ini when not given)"},
    {.Name = "settings", .ValueName = "FILE", .Help = "reads these options from FILE, section [Unattended]"},
};

inline std::vector<TCliOption> WithPublishOptions(std::vector<TCliOption> Options) {
    for (const TCliOption& O : PublishOptions)
        Options.push_back(O);
    return Options;
}

// The settings file and the options read and checked, and the folder they name set as
// the program folder; nothing on bad usage, with Status the exit status (told).
std::optional<TPublishRequest> PreparePublish(const TCliArguments& Arguments, int& Status);
// Publishes the stored history's tank state; the exit status. Report: a line on
// standard output says what was published (problems go to standard error anyway).
int PublishTank(const TPublishRequest& Request, bool Report = true);

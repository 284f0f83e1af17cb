// dorvane-erp: the ERP server's admin tool.
#include "admintool.h"

#include <csignal>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace {

termios g_savedTerminal;
volatile std::sig_atomic_t g_echoOff = 0;

// Puts the terminal's echo back when the tool is interrupted at a prompt.
extern "C" void RestoreTerminalAndExit(int signal)
{
    if (g_echoOff)
        tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Reads a line from the terminal on standard input with echo switched off.
class TerminalPrompt : public erpserver::SecretPrompt {
public:
    std::optional<com::SecretString> ask(const std::string& prompt) override
    {
        std::cerr << prompt << std::flush;
        if (tcgetattr(STDIN_FILENO, &g_savedTerminal) != 0)
            return std::nullopt;
        termios quiet = g_savedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        std::signal(SIGINT, RestoreTerminalAndExit);
        std::signal(SIGTERM, RestoreTerminalAndExit);
        g_echoOff = 1;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        auto line = erpserver::ReadSecretLine(std::cin);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
        g_echoOff = 0;
        return line;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    TerminalPrompt terminal;
    erpserver::SecretPrompt* prompt = isatty(STDIN_FILENO) ? &terminal : nullptr;
    return erpserver::RunAdminTool(args, std::cin, std::cout, std::cerr, prompt);
}

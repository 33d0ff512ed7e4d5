#pragma once

namespace Core::Enums {

// Ticket experiment variants, from the remote value "ticket_system_exp" ("B", "C", "D"; anything else
// is NoTicketSystem).
enum class TicketSystemVariant : int {
    NoTicketSystem = 0,
    TicketVariantB = 1,
    TicketVariantC = 2,
    TicketVariantD = 3,
};

}  // namespace Core::Enums

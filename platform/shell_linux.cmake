# Libraries of the Linux desktop mechanisms.

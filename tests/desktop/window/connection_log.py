"""A server on 127.0.0.1 that writes down every connection made to it, in the order accepted: a line
"connection" as soon as it is accepted, then the first line of what was sent, or "(nothing sent)".
Each connection is answered with an empty 200 and closed. The port goes to PORT-FILE once the
server listens. Usage: connection_log.py PORT-FILE LOG-FILE"""
import os
import socket
import sys

port_file, log_file = sys.argv[1], sys.argv[2]
server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
server.bind(("127.0.0.1", 0))
server.listen(64)
with open(port_file + ".part", "w") as out:
    out.write(f"{server.getsockname()[1]}\n")
os.rename(port_file + ".part", port_file)

with open(log_file, "a", buffering=1) as log:
    while True:
        connection, _ = server.accept()
        log.write("connection\n")
        # A client that connects and sends nothing (a preconnect) is written down too.
        connection.settimeout(5)
        received = b""
        try:
            while b"\n" not in received:
                chunk = connection.recv(4096)
                if not chunk:
                    break
                received += chunk
        except OSError:
            pass
        first_line = received.split(b"\n", 1)[0].strip().decode("latin-1")
        log.write((first_line or "(nothing sent)") + "\n")
        try:
            connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
        except OSError:
            pass
        connection.close()

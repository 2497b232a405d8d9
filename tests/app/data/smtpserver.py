# A local SMTP server for the e-mail tests (aiosmtpd): STARTTLS required and a
# login checked ("starttls"), TLS from the start ("smtps"), or plain text
# without TLS ("plain"). Each message is written as JSON into the folder:
# the EHLO name, the envelope, the headers, the text and the attachments
# (base64). Prints its port once it listens; runs until killed.
#     smtpserver.py FOLDER CERT KEY MODE USER PASSWORD
import asyncio
import base64
import json
import logging
import os
import socket
import ssl
import sys
import time
from email import policy
from email.parser import BytesParser

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

folder, cert, key, mode, user, password = sys.argv[1:7]
# Only errors on the test's output.
logging.getLogger('mail.log').setLevel(logging.ERROR)


class Handler:
    async def handle_DATA(self, server, session, envelope):
        message = BytesParser(policy=policy.default).parsebytes(envelope.original_content)
        text = ''
        attachments = []
        for part in message.walk():
            if part.is_multipart():
                continue
            if part.get_filename():
                attachments.append({'name': part.get_filename(),
                                    'data': base64.b64encode(part.get_payload(decode=True)).decode()})
            elif part.get_content_type() == 'text/plain':
                text = part.get_content()
        record = {
            'helo': session.host_name,
            'from': envelope.mail_from,
            'to': envelope.rcpt_tos,
            'headers': {k: str(v) for k, v in message.items()},
            'text': text,
            'attachments': attachments,
        }
        path = os.path.join(folder, 'mensagem%03d.json' % len(os.listdir(folder)))
        with open(path + '.tmp', 'w') as f:
            json.dump(record, f)
        os.rename(path + '.tmp', path)
        return '250 OK'


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login == user.encode()
          and auth_data.password == password.encode())
    return AuthResult(success=ok)


context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)
probe = socket.socket()
probe.bind(('127.0.0.1', 0))
port = probe.getsockname()[1]
probe.close()
options = dict(hostname='127.0.0.1', port=port, authenticator=authenticator)
if mode == 'starttls':
    options.update(tls_context=context, require_starttls=True, auth_require_tls=True)
elif mode == 'smtps':
    options.update(ssl_context=context, auth_require_tls=False)
else:
    options.update(auth_require_tls=False)
controller = Controller(Handler(), **options)
controller.start()
print(port, flush=True)
while True:
    time.sleep(3600)

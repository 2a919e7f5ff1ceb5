#!/usr/bin/env python3
# Opens a workbook in a headless LibreOffice over UNO and tries to unprotect a sheet and the
# workbook with a wrong password, then with the right one; prints one "name value" per line.
#   libreoffice_unprotect.py PROFILE_DIR FILE SHEET PASSWORD
import os
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue

profile, path, sheet_name, password = sys.argv[1:5]
pipe = "papergen_xlsx_%d" % os.getpid()
office = subprocess.Popen(["soffice", "--headless", "--invisible", "--norestore", "--nologo",
                           "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
                           "--accept=pipe,name=%s;urp;" % pipe],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    ctx = None
    for _ in range(240):
        try:
            ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            break
        except Exception:
            time.sleep(0.5)
    if ctx is None:
        sys.exit("LibreOffice did not answer")
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(path)), "_blank", 0, (hidden,))

    def attempt(target, pw):
        try:
            target.unprotect(pw)
        except Exception:
            pass
        return target.isProtected()

    sheet = doc.Sheets.getByName(sheet_name)
    print("sheet_protected", sheet.isProtected())
    print("sheet_after_wrong", attempt(sheet, "not the password"))
    print("sheet_after_right", attempt(sheet, password))
    print("book_protected", doc.isProtected())
    print("book_after_wrong", attempt(doc, "not the password"))
    print("book_after_right", attempt(doc, password))
    doc.close(True)
    try:
        desktop.terminate()
    except Exception:
        pass  # the bridge goes down with the office
finally:
    try:
        office.wait(timeout=60)
    except subprocess.TimeoutExpired:
        office.kill()
